#pragma once
// The program's printer: one printer for the whole run, in this shared
// library so that the program and every module that prints a list reach
// the same one. Print Setup sets it up; a printer, paper or orientation
// chosen there holds for every later print.
class QPrinter;

namespace marlog::ui {

QPrinter& ApplicationPrinter();

// Whether a print on `printer` has somewhere to go: a file to print into,
// or a printer that exists.
bool CanPrintOn(const QPrinter& printer);

} // namespace marlog::ui
