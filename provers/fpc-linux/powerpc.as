# The start-up of a static Free Pascal program for 32-bit PowerPC Linux
# (big-endian, the System V ABI). The compiler links this object first,
# as prt0.o, and the system unit leaves to it what is written here: the
# entry, the variables it reads at its start, and _haltproc, its exit.
#
#   powerpc-linux-gnu-as -o prt0.o powerpc.as
#
# Written from what Free Pascal 3.2.2's sources ask of it: rtl/linux/
# system.pp and rtl/unix (the variables and the external routines) and
# the Linux linker's script, whose entry is _start. The kernel starts a
# program with r1 at argc, then argv's pointers and a null, then envp's
# and a null.

        .section ".text"
        .globl  _start
        .type   _start,@function
_start:
        mr      %r26,%r1                # the kernel's stack: argc, argv
        lwz     %r3,0(%r26)
        addi    %r4,%r26,4              # argv, just above argc
        slwi    %r5,%r3,2
        add     %r5,%r5,%r4
        addi    %r5,%r5,4               # envp, past argv's null
        lis     %r6,operatingsystem_parameter_argc@ha
        stw     %r3,operatingsystem_parameter_argc@l(%r6)
        lis     %r6,operatingsystem_parameter_argv@ha
        stw     %r4,operatingsystem_parameter_argv@l(%r6)
        lis     %r6,operatingsystem_parameter_envp@ha
        stw     %r5,operatingsystem_parameter_envp@l(%r6)
        # A first frame, 16-byte aligned as the ABI asks, whose back chain
        # and return address are null: the end of any walk of the stack.
        clrrwi  %r1,%r1,4
        li      %r0,0
        stwu    %r1,-16(%r1)
        mtlr    %r0
        stw     %r0,0(%r1)
        lis     %r6,__stkptr@ha
        stw     %r1,__stkptr@l(%r6)     # the stack's top, for its checks
        bl      PASCALMAIN
        li      %r3,0                   # PASCALMAIN halts; if not, 0
        b       _haltproc
        .size   _start,.-_start

# _haltproc(code): the end of the process, with the status code (r3).
        .globl  _haltproc
        .type   _haltproc,@function
_haltproc:
        li      %r0,234                 # exit_group
        sc
        li      %r0,1                   # exit, on a kernel without it
        sc
        b       _haltproc
        .size   _haltproc,.-_haltproc

        .section ".bss"
        .align  2
        .globl  __stkptr
        .globl  operatingsystem_parameter_argc
        .globl  operatingsystem_parameter_argv
        .globl  operatingsystem_parameter_envp
__stkptr:
        .long   0
operatingsystem_parameter_argc:
        .long   0
operatingsystem_parameter_argv:
        .long   0
operatingsystem_parameter_envp:
        .long   0

        .section .note.GNU-stack,"",@progbits
