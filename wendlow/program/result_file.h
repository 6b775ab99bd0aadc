#pragma once
// The result file WendlowResult.txt in the user's temporary folder
// (GetTempPathW). Whatever is at that path is deleted first (a link itself,
// never what it points to); the file is then created new, shared with no one,
// and written in one piece. A partly written file is deleted again.
#include <string>

namespace wendlow {

// The full path, or empty when the system gives no temporary folder.
std::wstring ResultFilePath();

// Writes bytes (already in the file's form); false when the file could not be
// created or written.
bool WriteResultFile(const std::string &bytes);

}  // namespace wendlow
