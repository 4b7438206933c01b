#pragma once
// Saving files so that a crash, a killed process or a power cut never leaves a
// cut-off or empty file: the new content goes to a temporary file beside the
// target, is written through to the disk and closed, then renamed over the
// target, and the folder is written through too. The temporary file is created
// fresh, never through a symbolic link, and a link in the target's place is
// replaced, not followed. On any failure the previous file stays as it was and
// the temporary file is removed; systemError, when given, receives the errno
// behind the failure (0 when there is none).
#include <string>

class TiXmlDocument;

bool saveTextAtomically(const std::string& text, const std::string& gamePath, int* systemError = nullptr);
bool saveXmlAtomically(const TiXmlDocument& doc, const std::string& gamePath, int* systemError = nullptr);
