/*
 * Loads libcups at run time and fills a table of typed function pointers for its callers. The
 * first call of either public function runs Load once; the outcome, table or error text, then
 * stays in one static object that both functions read. A table with a gap is never handed out: one
 * missing name makes LoadCups return null.
 */
#include "platform/cups_library.h"

#include <dlfcn.h>

namespace meisaisho {
namespace {

struct Loaded {
  // Filled only up to the first missing name, so its pointers may be called only when Whole is
  // true.
  CupsLibrary Calls{};
  bool Whole = false;
  std::string Error;
};

// Function is deduced from the table member, whose type comes from the cups headers; dlsym checks
// no types, so name and member must belong together.
template <typename Function>
bool Resolve(void* library, const char* name, Function& function, std::string& error) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  if (function == nullptr && error.empty()) error = std::string("libcups: ") + name + " not found";
  return function != nullptr;
}

Loaded Load() {
  Loaded loaded;
  // The soname the headers describe; never closed, as libcups keeps per-thread state.
  void* library = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    // dlerror may return null, which must not be assigned to a std::string.
    const char* why = ::dlerror();
    loaded.Error = why != nullptr ? why : "libcups.so.2 cannot be loaded";
    return loaded;
  }
  CupsLibrary& c = loaded.Calls;
  std::string& e = loaded.Error;
  // The chain stops at the first name not found, so Error names that one.
  loaded.Whole = Resolve(library, "cupsServer", c.Server, e) &&
                 Resolve(library, "ippPort", c.Port, e) &&
                 Resolve(library, "cupsEncryption", c.Encryption, e) &&
                 Resolve(library, "httpConnect2", c.Connect, e) &&
                 Resolve(library, "httpSetTimeout", c.SetTimeout, e) &&
                 Resolve(library, "httpClose", c.Close, e) &&
                 Resolve(library, "cupsLastError", c.LastError, e) &&
                 Resolve(library, "cupsLastErrorString", c.LastErrorString, e) &&
                 Resolve(library, "cupsGetDests2", c.GetDests, e) &&
                 Resolve(library, "cupsFreeDests", c.FreeDests, e) &&
                 Resolve(library, "cupsGetDefault2", c.GetDefault, e) &&
                 Resolve(library, "cupsAddOption", c.AddOption, e) &&
                 Resolve(library, "cupsFreeOptions", c.FreeOptions, e) &&
                 Resolve(library, "cupsUser", c.User, e) &&
                 Resolve(library, "httpAssembleURIf", c.AssembleUri, e) &&
                 Resolve(library, "ippNewRequest", c.NewRequest, e) &&
                 Resolve(library, "ippAddString", c.AddString, e) &&
                 Resolve(library, "cupsEncodeOptions2", c.EncodeOptions, e) &&
                 Resolve(library, "cupsDoRequest", c.DoRequest, e) &&
                 Resolve(library, "ippFindAttribute", c.FindAttribute, e) &&
                 Resolve(library, "ippGetInteger", c.GetInteger, e) &&
                 Resolve(library, "cupsCancelJob2", c.CancelJob, e) &&
                 Resolve(library, "cupsStartDocument", c.StartDocument, e) &&
                 Resolve(library, "cupsWriteRequestData", c.WriteRequestData, e) &&
                 Resolve(library, "cupsGetResponse", c.GetResponse, e) &&
                 Resolve(library, "ippGetStatusCode", c.GetStatusCode, e) &&
                 Resolve(library, "ippDelete", c.Delete, e);
  return loaded;
}

const Loaded& Cups() {
  // Initialised once even when threads race here; a failed load is kept too and not tried again.
  static const Loaded loaded = Load();
  return loaded;
}

}  // namespace

const CupsLibrary* LoadCups() {
  return Cups().Whole ? &Cups().Calls : nullptr;
}

std::string LoadCupsError() {
  return Cups().Error;
}

}  // namespace meisaisho
