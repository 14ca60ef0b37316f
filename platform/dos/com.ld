/* A DOS .COM program: the bare image, loaded at offset 0x100, that DOS
   enters at its first byte. Its zeroed data is written out as zeros too,
   since DOS clears nothing. */
OUTPUT_FORMAT(binary)
ENTRY(start)
SECTIONS
{
  . = 0x100;
  .text : { KEEP(*(.start)) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) *(.bss .bss.*) *(COMMON) }
  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame*) }
}
