#pragma once
// A test that runs its own body again in a child process of its test program whose memory
// is limited, so that a file that makes the program ask for gigabytes fails the test (or
// gets the child killed) instead of taking the machine's memory:
//
//     TEST_F(Suite, Name)
//     {
//         if (RunAgainWithLimitedMemory())
//             return; // the parent: the child ran the body and passed
//         ... the body, in the child ...
//     }
//
// In a plain build the child's address space is limited (setrlimit RLIMIT_AS) to what it
// holds when it starts plus KChildMemoryLimitMb, and glibc keeps to two malloc arenas (each
// thread's arena would otherwise reserve 64 MB of address space). A build with the address
// sanitizer reserves terabytes of address space it never touches, which no such limit
// allows: there the sanitizer limits the child itself, more strictly: it ends the child on
// any one allocation larger than a picture of the picture budget, and when its resident
// memory passes KChildMemoryLimitMb plus the sanitizer's own share. In both the child also
// fails on Qt's warning that a picture got no memory, and the parent fails when the child
// does, ends by a signal or outlives its time, with the child's output.

#include <QString>

#include "foundation/drawing/ImageBudget.h"

namespace vantplex::test {

// What the child may take beyond what it holds when it starts.
inline constexpr int KChildMemoryLimitMb = 1200;
// The largest single allocation of a child in a sanitizer build: one picture of the
// picture budget (4 bytes a pixel).
inline constexpr int KChildLargestAllocationMb = int((MaxImagePixels * 4) >> 20);

// In the parent: runs the current test again alone in a child with limited memory, checks
// that it passed and answers true. In the child: answers false (the body runs).
bool RunAgainWithLimitedMemory(int ATimeoutMs = 30 * 60 * 1000);

// True in a child started by RunAgainWithLimitedMemory.
bool IsLimitedMemoryChild();

// Called first thing by the test programs' main: in a child, applies the limit (and ends
// the child with its parent).
void ApplyChildMemoryLimit();

} // namespace vantplex::test
