#pragma once
// Saving files so that a crash or a killed process never leaves a cut-off file:
// the new content goes to a temporary file beside the target, is flushed and
// closed, and then renamed over the target. On any failure the previous file
// stays as it was and the temporary file is removed.
#include <string>

class TiXmlDocument;

bool saveTextAtomically(const std::string& text, const std::string& gamePath);
bool saveXmlAtomically(const TiXmlDocument& doc, const std::string& gamePath);
