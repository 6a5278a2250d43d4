#pragma once
// The two value formats of the export file, appended to a byte buffer:
// a raw word as "%04i" (the missing word -1 is "-001"), an engineering
// value as "%+.06e" with a three-digit exponent ("+1.250000e+001").
#include <cstdint>
#include <string>

namespace marlog::columnwriter {

void AppendRawWord(std::string& out, std::int32_t word);
void AppendEngValue(std::string& out, double value);
void AppendIndex(std::string& out, long long index);

} // namespace marlog::columnwriter
