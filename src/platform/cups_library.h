#pragma once

#include <cups/cups.h>

#include <string>

namespace meisaisho {

// The calls of libcups that the print server's edge makes. libcups is loaded when the print server
// is first asked for something, not when the program starts: with the TLS, Kerberos and DNS-SD
// libraries it brings along it costs every start a good part of what writing a PDF costs, and a
// PDF written to a file never asks the print server for anything.
struct CupsLibrary {
  decltype(&::cupsServer) Server;
  decltype(&::ippPort) Port;
  decltype(&::cupsEncryption) Encryption;
  decltype(&::httpConnect2) Connect;
  decltype(&::httpSetTimeout) SetTimeout;
  decltype(&::httpClose) Close;
  decltype(&::cupsLastError) LastError;
  decltype(&::cupsLastErrorString) LastErrorString;
  decltype(&::cupsGetDests2) GetDests;
  decltype(&::cupsFreeDests) FreeDests;
  decltype(&::cupsGetDefault2) GetDefault;
  decltype(&::cupsAddOption) AddOption;
  decltype(&::cupsFreeOptions) FreeOptions;
  decltype(&::cupsUser) User;
  decltype(&::httpAssembleURIf) AssembleUri;
  decltype(&::ippNewRequest) NewRequest;
  decltype(&::ippAddString) AddString;
  decltype(&::cupsEncodeOptions2) EncodeOptions;
  decltype(&::cupsDoRequest) DoRequest;
  decltype(&::ippFindAttribute) FindAttribute;
  decltype(&::ippGetInteger) GetInteger;
  decltype(&::cupsCancelJob2) CancelJob;
  decltype(&::cupsStartDocument) StartDocument;
  decltype(&::cupsWriteRequestData) WriteRequestData;
  decltype(&::cupsGetResponse) GetResponse;
  decltype(&::ippGetStatusCode) GetStatusCode;
  decltype(&::ippDelete) Delete;
};

// libcups, loaded on the first call and kept until the program ends; null when it could not be
// loaded whole, and then LoadCupsError() says why. Safe to call from any thread.
const CupsLibrary* LoadCups();
std::string LoadCupsError();

}  // namespace meisaisho
