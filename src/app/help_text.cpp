/*
 * Builds the texts the program prints about itself: the command synopsis, the full help and the
 * version line. The synopsis is written once; the full help puts it in front of its own text, and
 * main.cpp prints it alone after the reason of a usage error, so one edit changes both outputs.
 * The functions keep no state and need no Qt application object. Writing is left to main.cpp,
 * which sends help and version to standard output with status 0 and usage errors to standard error
 * with status 2.
 */
#include "app/help_text.h"

#include "app/version.h"

namespace meisaisho {

// The text has to fit two places: after a reason such as "meisaisho: フォルダ「x」がありません", and as the
// opening of HelpText. So it gives no reason itself and ends with a newline, which puts whatever
// follows on a fresh line.
std::string UsageText() {
  // In a raw literal each line break and leading space is printed as typed, so reindenting the
  // lines would change the output. The heading stands right behind the opening parenthesis because
  // a break there would print an empty line first. Options that exclude each other are kept on
  // separate lines: --issue apart from --no-archive-check, and --json apart from --verify.
  return R"(使い方:
  meisaisho [auto]
  meisaisho --dir DIR [auto]
  meisaisho --choose-folder
  meisaisho --dump [--dir DIR]
  meisaisho --pdf FILE [--dir DIR] [--no-archive-check]
  meisaisho --pdf FILE --issue [--dir DIR]
  meisaisho --print [--printer NAME] [--dir DIR]
  meisaisho --issued [--dir DIR] [--all]
  meisaisho --issued [--dir DIR] [--all] --json
  meisaisho --issued [--dir DIR] [--all] --verify
  meisaisho --yearly YEAR --pdf FILE [--by receipt|visit] [--dir DIR]
  meisaisho --help
  meisaisho --version
)";
}

// Statuses 0 and 2 to 6 repeat the constants of exit_codes.h as plain digits, and the path of
// meisaisho.conf repeats the organization and application names in folder_choice.h. The compiler
// ties none of these together, so a changed constant needs the same change in this text.
std::string HelpText() {
  // UsageText() ends with a newline and this literal begins with one, which together give the
  // blank line after the synopsis. The part on --issued shows \t, \n and \x01 as visible
  // characters; an ordinary literal would turn them into a tab, a line break and a control byte.
  // Straight quotes may appear, as around "pdf", but one directly after a closing parenthesis
  // would end the literal early.
  return UsageText() + R"(
請求システムが会計を済ませた受診の作業フォルダから qor.ini、meisai.txt、meistemp を読み、
診療明細書兼領収書をウィンドウ「診療明細書」に表示して JIS B5 に印刷します。

コマンド:
  meisaisho [auto]
      現在のフォルダの受診を読み込んでウィンドウを開きます（請求システムからの起動）。
      引数 auto（小文字でちょうど auto）があれば、読み込みの最後に印刷（プレビュー）を始めます。
      画面がないときは --dump と同じく読み込んだ内容を出力します。
  meisaisho --dir DIR [auto]
      現在のフォルダの代わりに DIR を作業フォルダとしてウィンドウを開きます。
  meisaisho --choose-folder
      メニューからの起動用です。作業フォルダを選ぶダイアログ（前回選んだフォルダから始まります）
      を出し、選んだフォルダで請求システムが起動したのと同じようにウィンドウを開きます。
      キャンセルするとそのまま終了します。
  meisaisho --dump [--dir DIR]
      ウィンドウを開かずに読み込み、ウィンドウに出る内容を JSON（UTF-8）で標準出力に出します。
  meisaisho --pdf FILE [--dir DIR] [--no-archive-check]
      --dump と同じく読み込み、印刷される明細書兼領収書を JIS B5 の PDF として FILE に書きます
      （控えの保存やメールでの送付用）。発行済みの明細書の保存先にその受診の明細書があれば
      「再発行」の印が入ります（--no-archive-check で入れません）。下書きなので保存先には残しません。
  meisaisho --pdf FILE --issue [--dir DIR]
      PDF で明細書を発行します（メールでの送付用）。--print と同じ発行の手順で番号を付け、
      保存先にその受診の明細書があれば「再発行」の印を入れて FILE に書き、書いたのとまったく
      同じバイトを記録（発行先 "pdf" と FILE のフルパス）と一緒に保存先に残します。読み込みが
      途中で終わったとき、ファイルが途中で切れているとき、保存先を読めないか他のプログラムが
      30 秒使い続けているときは何も書きません。--no-archive-check とは一緒に使えません。
  meisaisho --print [--printer NAME] [--dir DIR]
      --dump と同じく読み込み、ウィンドウが使うプリンタ（dorvex.ini でチェックしたプリンタ、
      なければ通常使うプリンタ）に、--printer のときはプリンタ NAME に、JIS B5 で直接印刷し、
      印刷したページを保存先に残します。印刷サーバが文書を最後まで受け取ってジョブ番号を
      返したときだけ印刷したことになり、標準出力に「印刷しました: プリンタ-ジョブ番号」と
      出します。印刷サーバが 30 秒（環境変数 MEISAISHO_PRINT_TIMEOUT の秒数）答えないときは
      あきらめます。読み込みが途中で終わったとき、ファイルが途中で切れているとき、保存先を
      他のプログラムが 30 秒使い続けているときは印刷しません。控えを残せなかった印刷も記録は
      残すので、次の印刷は再発行になります。
  meisaisho --issued [--dir DIR] [--all]
      保存先にある DIR の受診（カルテ番号と診療日）の明細書を、--all のときはすべての明細書を
      古い順に 1 行ずつ出します: 印刷の日時、カルテ番号、診療日、発行か再発行、ファイル
      （タブ区切り）。
      記録（PDF と同じ名前の .json）のある明細書は記録から出します: 印刷の日時、カルテ番号、
      氏名、診療日、発行か再発行 (n)（n は何回目の発行か）、請求金額、発行先（印刷は
      プリンタ-ジョブ番号、PDF での発行はその PDF ファイル）、ファイル。値の中のタブや
      改行などの制御文字は \t \n \x01 のように、UTF-8 でないバイトは U+FFFD として出します。
      PDF のない記録は「PDFなし (記録)」として出し、読めない記録は標準エラーに出して 6 で終わります。
  meisaisho --issued [--dir DIR] [--all] --json
      同じ明細書の記録を、印刷した順に 1 つの JSON の配列として出します。
  meisaisho --issued [--dir DIR] [--all] --verify
      同じ明細書の PDF を記録の SHA-256 と、記録をひとつ前の記録を持つ記録のつながりと照らし
      合わせ、記録のない PDF、PDF のない記録、記録と違う PDF、読めない記録、書き換えられた記録、
      前の記録がない記録をファイルごとに 1 行ずつ出し、保存先の最新の記録（.newest-record が
      示す記録）がなくなっていれば、--all がなくてもそれを「なくなった記録」として出します。
      すべて一致すれば 0、でなければ 6。
  meisaisho --yearly YEAR --pdf FILE [--by receipt|visit] [--dir DIR]
      DIR の受診の患者の「診療費支払証明書 (YEAR年分)」を保存先の記録から JIS B5 の PDF として
      FILE に書きます: 作成日と、領収日が YEAR 年の受診ごとに 1 行（--by visit なら診療日が YEAR 年。
      最後に発行した金額で数え、前と違えば「訂正」と前回の金額）、診療日、領収日、保険診療
      （負担金額）、保険外（予防接種など）、領収金額と、それぞれの合計。保険外は一般に
      医療費控除の対象にならない旨を注記します。
  --help, -h      この説明を表示します。
  --version, -v   版を 1 行で表示します。
  オプションのほかに書ける言葉は auto だけです。ほかの言葉や、- で始まる（全角の －、
  —、– などのダッシュで始まるものも）オプションでない引数、- だけの引数は使い方の誤りとし、
  ウィンドウを開かずに終了ステータス 2 で終わります。オプションの値（--pdf の FILE、--dir の
  DIR など）は - で始まってもかまいません。

ファイル:
  作業フォルダ（--dir DIR、--choose-folder で選んだフォルダ、それ以外は現在のフォルダ）:
    qor.ini      請求システムの設定（読むだけ）
    meisai.txt   患者の集計（読むだけ）
    meistemp     明細の記録（読むだけ）
    dorvex.ini   医院名、住所、電話、FAX、プリンタ。ウィンドウの「設定保存」で書きます
    meisaisho.ini  なくてもよい。archive=FOLDER の行で発行済みの明細書の保存先を決めます
  qor.ini、meisai.txt と meistemp は行末の改行で終わるときだけ全部そろっているとみなします。
  最後の行に改行がないファイルは途中で切れている（まだ書いている途中）ので、表示はしますが
  「…が途中で切れています」と赤で示し、--pdf と --print は何もしません。読み込む直前に変わった
  ばかりのファイルは、止まるまで（最大 3 秒）待ってから読みます。点数と金額の行の項目が足りない、
  合計点数や金額が負の数か数値でない、大きすぎるなど形の崩れたファイル、meisai.txt と meistemp の
  診療日が違うとき、meistemp のブロックが読めない位置にあるときは、ファイルと行を示して
  読み込みを終えます。dorvex.ini が途中で切れている、UTF-8 で書かれている、Shift-JIS でない
  バイトがあるときは、読めたとおりに表示して赤で示します。「設定保存」で書き直せます。
  ~/.local/share/meisaisho/issued/YYYY/MM/
               発行済みの明細書（$XDG_DATA_HOME があればその下）。印刷するたびに
               （--pdf --issue で PDF を発行したときも）、発行した
               ページを YYYYMMDD-HHMMSS_カルテ番号_診療日.pdf として残します。同じ受診の
               2 回目からは表題の右に「再発行」と入り、ファイル名は _再発行.pdf で終わります。
               グループで共有するフォルダ（グループの書き込みか setgid）の下では、フォルダと
               ファイルをそのグループのものにし、ほかのユーザーには読めなくします（2775 の下なら
               フォルダ 2770、ファイル 0660）。誰でも書き込めるフォルダ（スティッキービットの
               ないもの）の中や下は、記録を差し替えられるので保存先に使えません
  ~/.config/meisaisho/meisaisho.conf
               --choose-folder で最後に選んだフォルダ（$XDG_CONFIG_HOME があればその下）
  PDF は --pdf FILE の FILE に書きます。プリンタがひとつもないときは、ウィンドウの印刷が
  保存先を尋ねます（前回保存したフォルダの 診療明細書兼領収書_カルテ番号_診療日.pdf を
  勧めます）。

終了ステータス:
  0  読み込みが最後まで済んだ（--print は印刷を印刷システムに渡した、--pdf --issue は PDF を
     書いた。控えを残せなくても 0）。
     --issued は一覧を出した（空でも 0）。ウィンドウは終了すると
     いつも 0 で、--choose-folder のキャンセルも 0
  2  使い方の誤り（標準エラーに理由を 1 行と使い方）。画面がないときの --choose-folder も 2。
     auto でない言葉や、- やダッシュで始まるオプションでない引数も 2。
     --pdf の FILE が作業フォルダの qor.ini、meisai.txt、meistemp、dorvex.ini のとき、
     発行済みの明細書の保存先の中のファイルのときも 2（何も書きません）。
     --pdf のない --issue、--yearly や --no-archive-check と一緒の --issue も 2
  3  読み込みが途中で終わった（ホストのファイルがない、読めない、またはその中の誤り）、
     または qor.ini、meisai.txt か meistemp が途中で切れている。明細書に項目が 1 行もないのに
     合計点数があるとき、読み込んだ後でホストのファイルが変わったときも 3。
     --pdf と --yearly は何も書かず、--print は何も
     印刷せず、--all のない --issued は何も出さず、メッセージを標準エラーに出します
  4  --pdf の PDF（--issue のときも）、または --dump の出力を書けない
  5  --print で印刷できない: プリンタがない、--printer のプリンタがない、印刷サーバが
     受け付けない、途中で切れた、答えない
  6  発行済みの明細書の保存先を読めない、誰でも書き込めるフォルダにある、その中の記録を
     読めない、または他のプログラムが
     30 秒使い続けている（--issued、--yearly、--print、--pdf --issue。--print は何も印刷せず、
     --pdf --issue は何も書きません）。
     --issued --verify は記録と一致しない明細書がある

詳しくは man meisaisho をご覧下さい。

Prints the itemized statement and receipt of a clinic visit from the billing system's work
folder (qor.ini, meisai.txt, meistemp). Commands and exit statuses as above; see meisaisho(1).
)";
}

// The version is the one compiled into the program itself; the window module carries its own,
// which can differ if an upgrade leaves the two out of step.
std::string VersionLine() {
  // Starting from a std::string makes each + join text. PrintText in main.cpp adds nothing, so the
  // newline has to come from here.
  return std::string("meisaisho ") + kVersion + "\n";
}

}  // namespace meisaisho
