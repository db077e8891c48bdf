// The Windows form: the command line read as wide characters and converted to UTF-8.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Needs windows.h before it.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "arguments.h"

namespace quillmere {
namespace {

// The console's output code page before the program set UTF-8; 0 while it is unchanged.
UINT user_code_page = 0;

// The console outlives the program, so the user's code page comes back at exit, after the
// last buffered output has gone out in UTF-8.
void RestoreCodePage() {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  SetConsoleOutputCP(user_code_page);
}

void ShowUtf8Output() {
  const UINT code_page = GetConsoleOutputCP();  // 0 without a console
  if (code_page == 0 || code_page == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) return;
  user_code_page = code_page;
  std::atexit(RestoreCodePage);
}

std::string Utf8(const wchar_t* wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
  utf8.pop_back();  // the terminating zero
  return utf8;
}

}  // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  ShowUtf8Output();
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  // Only when Windows cannot split its own command line: the ANSI words are better than none.
  if (words == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8(words[i]));
  LocalFree(words);
  return arguments;
}

}  // namespace quillmere
