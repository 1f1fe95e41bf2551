// Standard streams the parent closed stay closed for the program. Their numbers would otherwise
// go to the next file or socket opened: the X connection on descriptor 2 takes every line meant
// for stderr into the protocol stream, and the program hangs on the broken connection.
#pragma once

namespace quorvale::kernel32 {

// Runs by itself first thing in the process, before any static initialiser of ours could open
// a file or a connection: notes which of descriptors 0, 1 and 2 are closed, and opens each of
// those on /dev/null. It lives with StdStreamClosedAtStart, so every program that asks for a
// standard handle has it.
void GuardClosedStdStreams();

// Whether the parent had closed descriptor fd (0, 1 or 2) when the guard ran.
bool StdStreamClosedAtStart(int fd);

// Descriptor fd is a real stream now (the launcher's pipe in front of a closed stderr), so the
// program writes to it.
void NoteStdStreamGiven(int fd);

}  // namespace quorvale::kernel32
