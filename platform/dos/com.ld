/* A DOS .COM program: the bare image, loaded at offset 0x100, that DOS
   enters at its first byte. Zeroed data follows the image, which does not
   hold it: start clears it, as DOS clears nothing. */
OUTPUT_FORMAT(binary)
ENTRY(start)
SECTIONS
{
  . = 0x100;
  .text : { KEEP(*(.start)) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  .bss : { bss_start = .; *(.bss .bss.*) *(COMMON) bss_end = .; }
  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame*) }
}
