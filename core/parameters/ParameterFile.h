#pragma once

#include "parameters/StyleCatalogue.h"

#include <string>

namespace limner {

// .lhp parameter files: for each style s = 0..26 a label line "[s]" and its five slot values,
// then the chosen list row; 163 lines ending in CR LF.
std::string FormatParameterFile(const ParameterModel& model);

// The name a save writes to: ".lhp" is appended unless the name already ends exactly in ".lhp"
// (case-sensitive, so "MINE.LHP" becomes "MINE.LHP.lhp").
std::string ParameterFileName(const std::string& chosen);

// Reads a parameter file into the model. Reading past the end repeats the last line read.
// A line that is not a decimal integer stops the load with an Error naming the value; values read
// before it stay. A row index outside 0..32 leaves no row chosen and the style unchanged, and
// raises an Error; the values stay. On success the chosen row is applied.
void ParseParameterFile(const std::string& text, ParameterModel& model, const std::string& name);
void LoadParameterFile(const std::string& path, ParameterModel& model);

// Writes through a temporary file, so a failed write leaves any earlier file intact.
void SaveParameterFile(const std::string& path, const ParameterModel& model);

} // namespace limner
