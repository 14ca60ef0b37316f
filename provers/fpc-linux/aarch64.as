// The start-up of a static Free Pascal program for 64-bit ARM Linux
// (little-endian, the AArch64 procedure call standard). The compiler
// links this object first, as prt0.o, and the system unit leaves to it
// what is written here: the entry, the variables it reads at its start,
// and _haltproc, its exit.
//
//   aarch64-linux-gnu-as -o prt0.o aarch64.as
//
// Written from what Free Pascal 3.2.2's sources ask of it: rtl/linux/
// system.pp and rtl/unix (the variables and the external routines) and
// the Linux linker's script, whose entry is _start. The kernel starts a
// program with sp at argc, then argv's pointers and a null, then envp's
// and a null.

        .text
        .globl  _start
        .type   _start,%function
_start:
        mov     x29,#0                  // a null frame and return address:
        mov     x30,#0                  // the end of any walk of the stack
        ldr     x1,[sp]                 // argc
        add     x2,sp,#8                // argv, just above argc
        add     x3,x2,x1,lsl #3
        add     x3,x3,#8                // envp, past argv's null
        adrp    x4,operatingsystem_parameter_argc
        str     w1,[x4,#:lo12:operatingsystem_parameter_argc]
        adrp    x4,operatingsystem_parameter_argv
        str     x2,[x4,#:lo12:operatingsystem_parameter_argv]
        adrp    x4,operatingsystem_parameter_envp
        str     x3,[x4,#:lo12:operatingsystem_parameter_envp]
        mov     x4,sp
        and     x4,x4,#~15              // 16-byte aligned, as the ABI asks
        mov     sp,x4
        adrp    x5,__stkptr
        str     x4,[x5,#:lo12:__stkptr] // the stack's top, for its checks
        bl      PASCALMAIN
        mov     w0,#0                   // PASCALMAIN halts; if not, 0
        b       _haltproc
        .size   _start,.-_start

// _haltproc(code): the end of the process, with the status code (w0).
        .globl  _haltproc
        .type   _haltproc,%function
_haltproc:
        mov     x8,#94                  // exit_group
        svc     #0
        mov     x8,#93                  // exit, on a kernel without it
        svc     #0
        b       _haltproc
        .size   _haltproc,.-_haltproc

        .bss
        .p2align 3
        .globl  __stkptr
        .globl  operatingsystem_parameter_argc
        .globl  operatingsystem_parameter_argv
        .globl  operatingsystem_parameter_envp
__stkptr:
        .quad   0
operatingsystem_parameter_argv:
        .quad   0
operatingsystem_parameter_envp:
        .quad   0
operatingsystem_parameter_argc:
        .long   0

        .section .note.GNU-stack,"",%progbits
