// ERRTO FILE PROGRAM [closed | read-only]
// A DOS program for the tests: runs PROGRAM with standard error (handle
// 2) on FILE, made anew, and ends with PROGRAM's errorlevel; DOS's shell
// has no 2>. With "closed" PROGRAM starts with standard output closed,
// with "read-only" on PROGRAM's own file opened for reading.
#include <cstdint>

namespace {

// One call of int 0x21: AX, or -1 where the carry flag tells of an error.
long dos(unsigned ax, unsigned bx, unsigned cx, const void* dx) {
  unsigned short result = 0;
  bool failed = false;
  asm volatile("int $0x21"
               : "=a"(result), "=@ccc"(failed)
               : "a"(ax), "b"(bx), "c"(cx), "d"(dx)
               : "memory");
  return failed ? -1 : result;
}

// The next word of the command line, ended with a NUL in place.
char* word(char*& at) {
  while (*at == ' ') ++at;
  char* start = at;
  while (*at != ' ' && *at != '\r') ++at;
  if (*at == ' ')
    *at++ = '\0';
  else
    *at = '\0';
  return start;
}

// Nothing of a C library is linked, so no strcmp.
bool same(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

// What function 0x4B reads: the environment (0, ours), then far pointers
// to the command line and the two FCBs, here those of our own PSP.
struct exec_block {
  unsigned short environment, tail, tail_segment, fcb1, fcb1_segment, fcb2,
      fcb2_segment;
};

// Where function 0x4B's caller keeps what DOS may not: these are reached
// through CS alone.
unsigned short saved_sp;
bool failed;

}  // namespace

int main() {
  // The command line: its length at 0x80, then the text, ended by CR.
  char* at = reinterpret_cast<char*>(0x81);
  at[*reinterpret_cast<unsigned char*>(0x80)] = '\r';
  const char* file = word(at);
  const char* program = word(at);
  const char* how = word(at);

  const long error = dos(0x3C00, 0, 0, file);  // create
  if (error < 0 || dos(0x4600, error, 2, nullptr) < 0) return 255;
  dos(0x3E00, error, 0, nullptr);
  if (same(how, "closed")) {
    dos(0x3E00, 1, 0, nullptr);
  } else if (same(how, "read-only")) {
    const long input = dos(0x3D00, 0, 0, program);
    if (input < 0 || dos(0x4600, input, 1, nullptr) < 0) return 255;
    dos(0x3E00, input, 0, nullptr);
  }

  // A .COM program holds all free memory: keep our 64 KiB, give back the
  // rest for PROGRAM.
  unsigned short segment = 0;
  asm("movw %%cs, %0" : "=r"(segment));
  if (dos(0x4A00, 0x1000, 0, nullptr) < 0) return 255;

  static char tail[] = "\0\r";
  static exec_block block{};
  const auto offset = static_cast<unsigned short>(
      reinterpret_cast<std::uintptr_t>(static_cast<char*>(tail)));
  block = {0, offset, segment, 0x5C, segment, 0x6C, segment};
  // DOS 2 leaves no register as it was after function 0x4B: the stack and
  // the segments are set again from CS, the rest taken back from the stack.
  asm volatile(
      "pushal\n\t"
      "movw %%sp, %%cs:%[sp]\n\t"
      "int $0x21\n\t"
      "setc %%cs:%[failed]\n\t"
      "movw %%cs, %%bx\n\t"
      "movw %%bx, %%ss\n\t"
      "movzwl %%cs:%[sp], %%esp\n\t"
      "movw %%bx, %%ds\n\t"
      "movw %%bx, %%es\n\t"
      "popal"
      : [sp] "=m"(saved_sp), [failed] "=m"(failed)
      : "a"(0x4B00), "b"(&block), "d"(program)
      : "memory");
  if (failed) return 255;
  // Function 0x4D: PROGRAM's errorlevel in AL.
  return static_cast<int>(dos(0x4D00, 0, 0, nullptr) & 0xFF);
}
