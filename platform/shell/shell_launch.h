#pragma once
// How ShellExecuteExW starts the program that opens an address.

// argv[0] is the program, found on PATH; argv ends with null. 0 once it runs, else an errno value.
typedef int (*ShellLauncher)(const char* const* argv);

// The launcher: posix_spawnp with the arguments as given, standard input from /dev/null; the child
// is waited for on a thread of its own.
int SpawnDetached(const char* const* argv);

// Test seam: replaces the launcher (null restores SpawnDetached) and answers the previous one.
ShellLauncher SetShellLauncher(ShellLauncher launcher);
