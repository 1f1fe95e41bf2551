/*
 * Starts this same executable again with a mark in its environment and its stderr on a pipe, then
 * relays what arrives there until the pipe ends. The child finds the mark through
 * IsTheProgramsChild and runs the program itself instead of launching once more. Lines go through
 * a LineRewriter to the launcher's stderr, or are gathered in ChildEnd for ShowInBoxes. The caller
 * must have entered the private folder first, since the child inherits the current directory.
 */
#include "platform/entry/windows/program_child.h"

#include <windows.h>

#include <cstdio>

#include "platform/entry/launcher.h"
#include "platform/entry/windows/text.h"

namespace quorvale::entry {

namespace {

const wchar_t kChildMark[] = L"QUORVALE_STAND_IN_CHILD";

bool IsHandle(HANDLE handle) { return handle != NULL && handle != INVALID_HANDLE_VALUE; }

// The program's narrow lines are in the ANSI code page; the user's names are UTF-8 here.
std::string Utf8FromAnsi(const std::string& text) { return Utf8FromWide(WideFromAnsi(text)); }

// A return value equal to the buffer size means the path was cut, so the buffer doubles, from 260
// to 520 and on, until the length is smaller. A failed call gives length 0 and so an empty path.
std::wstring ThisProgram() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(NULL, &path[0], static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// A job that kills the child when the launcher's last handle to it goes, as at the launcher's end.
HANDLE JobThatEndsWithUs() {
  const HANDLE job = CreateJobObjectW(NULL, NULL);
  if (job == NULL) return NULL;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  return job;
}

// The child, suspended until it is in the job, its stderr the pipe's write end.
bool StartChild(HANDLE write_end, PROCESS_INFORMATION& started) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = write_end;
  const std::wstring program = ThisProgram();
  // CreateProcessW may write into its command line, hence a mutable string; the quotes keep a path
  // with spaces one argument.
  std::wstring command = L"\"" + program + L"\"";
  // With no environment block passed, the child gets a copy of ours, so the mark is set just
  // around the call.
  SetEnvironmentVariableW(kChildMark, L"1");
  const BOOL made = CreateProcessW(program.c_str(), &command[0], NULL, NULL, TRUE, CREATE_SUSPENDED,
                                   NULL, NULL, &startup, &started);
  SetEnvironmentVariableW(kChildMark, NULL);
  return made != 0;
}

std::vector<std::string> RelayLines(HANDLE read_end, const StandInNames& names) {
  const HANDLE original = GetStdHandle(STD_ERROR_HANDLE);
  std::vector<std::string> box_lines;
  LineRewriter rewriter(
      names,
      [&](const std::string& text) {
        if (IsHandle(original)) {
          WriteToHandle(original, text);
          return;
        }
        std::string line = text;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (!line.empty()) box_lines.push_back(line);
      },
      Utf8FromAnsi);
  char buffer[4096];
  DWORD count = 0;
  // A read may stop in the middle of a line; the rewriter keeps the rest for the next one.
  // ReadFile fails once no write end is open, which ends the loop.
  while (ReadFile(read_end, buffer, sizeof buffer, &count, NULL) && count > 0) {
    rewriter.Feed(buffer, count);
  }
  rewriter.Finish();
  return box_lines;
}

}  // namespace

bool IsTheProgramsChild() {
  wchar_t mark[8] = L"";
  if (GetEnvironmentVariableW(kChildMark, mark, 8) == 0) return false;
  // Cleared so that processes the program starts do not inherit it.
  SetEnvironmentVariableW(kChildMark, NULL);
  return true;
}

ChildEnd RunProgramAsChild(const StandInNames& names) {
  ChildEnd end;
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), NULL, TRUE};
  HANDLE read_end = NULL;
  HANDLE write_end = NULL;
  PROCESS_INFORMATION child{};
  if (!CreatePipe(&read_end, &write_end, &inherited, 0) ||
      !SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0) || !StartChild(write_end, child)) {
    PrintToStderr("quorvale: cannot start the program (error " + std::to_string(GetLastError()) +
                  ")\n");
    if (read_end != NULL) CloseHandle(read_end);
    if (write_end != NULL) CloseHandle(write_end);
    return end;
  }
  const HANDLE job = JobThatEndsWithUs();
  if (job != NULL) AssignProcessToJobObject(job, child.hProcess);
  ResumeThread(child.hThread);
  CloseHandle(child.hThread);
  CloseHandle(write_end);  // the child's is the last: its end ends the relay
  // Read to the end before waiting: a child blocked on a full pipe would never exit.
  end.box_lines = RelayLines(read_end, names);
  CloseHandle(read_end);
  WaitForSingleObject(child.hProcess, INFINITE);
  // Stays 1, a failure, if the exit code cannot be read.
  DWORD code = 1;
  GetExitCodeProcess(child.hProcess, &code);
  end.exit_code = static_cast<int>(code);
  CloseHandle(child.hProcess);
  if (job != NULL) CloseHandle(job);
  return end;
}

void ShowInBoxes(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    MessageBoxW(NULL, WideFromUtf8(line).c_str(), L"MyApp", MB_ICONERROR);
  }
}

}  // namespace quorvale::entry
