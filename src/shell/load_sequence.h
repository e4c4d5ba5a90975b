#pragma once

#include <filesystem>
#include <optional>

#include "decoder/detail_record.h"
#include "decoder/section_lists.h"
#include "inputs/host_config.h"
#include "inputs/patient_summary.h"
#include "shell/window_seam.h"

namespace meisaisho {

// What the load keeps of the visit besides what it shows in the window.
struct VisitState {
  HostConfig Host;
  PatientSummary Summary;
  DetailRecord Record;
  std::optional<SectionLists> Sections;  // made only when the record has a code line
  int CurrentRow = 0;                    // the first statement row the decoder left unwritten
  int SelectedPrinterIndex = 0;
};

// The host files the load reads from the visit's folder, in this order.
inline constexpr const char* kHostConfigFile = "qor.ini";
inline constexpr const char* kPatientSummaryFile = "meisai.txt";
inline constexpr const char* kDetailRecordFile = "meistemp";

// The item-name column's width once the grid is set up.
inline constexpr int kItemNameColumnWidth = 420;

// Runs the load once against the window: the host configuration, the patient summary, the grid's
// header, the detail record and its statement, from the files in the folder. A missing host file
// is shown with its message and ends the load; so does an error inside a step, shown in the error
// box. What was shown before stays. Returns whether the load ran to its end.
bool RunLoadSequence(WindowSeam& window, const std::filesystem::path& folder, VisitState& visit);

// Widens the item-name column and writes the header row "部", "項目名", "点数", "回数,日数".
void SetUpStatementGrid(WindowSeam& window);

}  // namespace meisaisho
