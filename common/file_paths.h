// Path and settings helpers of the DXF import program's file handling: the
// path splitter, the hex text with its byte sum that file-based settings keep
// raw bytes in, and the program's and company's folders.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Splits a native path: the folder up to and including its last "/" (empty
// when there is none), the name up to the last "." after it, and the text
// after that point (empty when the name holds no point).
void SplitPath(std::string_view path, std::string& folder, std::string& name, std::string& extension);

// Every byte as two upper-case hex digits, then the 8-bit sum of the bytes
// as two more ("" gives "00").
std::string HexEncodeWithSum(const void* bytes, size_t size);
// The bytes of such a text; nothing when its form or its sum is wrong.
bool HexDecodeWithSum(std::string_view text, std::vector<unsigned char>& bytes);

// The program file's name without folder and extension.
std::string GetProgramFileTitle();
// The shared data folder + the company name + "/", every missing level created.
std::string GetCompanyDataPath();
