// The start of a DOS .COM program. DOS loads the file at offset 0x100 of
// a segment of its own, points CS, DS, ES and SS at it, and jumps to its
// first byte: the linker script puts start there. Nothing of a C library
// is linked, and the programs call none of it: were the compiler to add a
// call of memcpy or the like, the link would fail on it.
int main();

// The code is 16-bit with 32-bit registers: it needs a 386. It reaches
// the stack through ESP, whose upper half DOS leaves as it finds it, so
// start clears it, and then the zeroed data, which the image does not
// hold. main returns with retl, so it is called with calll; its status,
// in AL, is the errorlevel that function 0x4C ends with.
extern "C" [[gnu::naked, gnu::section(".start")]] void start() {
  asm("movzwl %%sp, %%esp\n\t"
      "movw $bss_start, %%di\n\t"
      "movw $bss_end, %%cx\n\t"
      "subw %%di, %%cx\n\t"
      "xorb %%al, %%al\n\t"
      "cld\n\t"
      "rep stosb\n\t"
      "calll %P0\n\t"
      "movb $0x4c, %%ah\n\t"
      "int $0x21" ::"i"(main));
}
