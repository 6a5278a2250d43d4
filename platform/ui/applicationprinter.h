#pragma once
// The program's printer: one printer for the whole run, in this shared
// library so that the program and every module that prints a list reach
// the same one. Print Setup sets it up; a printer, paper or orientation
// chosen there holds for every later print.
class QPrinter;

namespace marlog::ui {

QPrinter& ApplicationPrinter();

} // namespace marlog::ui
