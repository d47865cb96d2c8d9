#pragma once

// The steps of the script language itself (load, frames, wait, until, expect, call, set, tap, key, focus,
// pref, restart), each read and run by its row of one table, and what their readers share with the rest of
// the script's reading.

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/driver/Script.h"

namespace drev::driver {

class StepRun;

struct BuiltinStep {
    const char* word;
    // Reads the step's words (its own word first) into the step; throws std::invalid_argument with the reason.
    void (*read)(const std::vector<std::string>& words, const Vocabulary& vocabulary, Step& step);
    // Runs it; throws StepFailure (Runner.h) when it cannot go on.
    void (*run)(StepRun& run, const Step& step);
};

// Every built-in step.
std::span<const BuiltinStep> BuiltinSteps();

// The reading of a script's words (Script.cpp), for the steps' readers.
namespace reading {

[[noreturn]] void Fail(const std::string& reason);  // throws std::invalid_argument
std::string Quote(const std::string& s);
// Exactly `count` words, or the usage.
void Need(const std::vector<std::string>& w, std::size_t count, const char* usage);
void NeedScene(const Vocabulary& vocabulary, const std::string& name);
const TypeInfo& TypeNamed(const std::string& name);
FieldPath ParseFieldPath(const std::string& word);
Expectation ParseExpectation(const std::vector<std::string>& w, const Vocabulary& vocabulary);
bool IsKeyName(const std::string& name);

}  // namespace reading

}  // namespace drev::driver
