; The start-up of a Free Pascal program for DOS in the small memory model
; (one code segment; data, stack and heap in DGROUP, DS = SS = DGROUP).
; The compiler links this object first, by this name (prt0s.o), and the
; system unit leaves to it what is written here: the entry, the variables
; it reads at its start, and the calls of DOS and of the interrupt vectors.
;
;   nasm -f obj -o prt0s.o prt0s.asm
;
; Written from what Free Pascal 3.2.2's sources ask of it: rtl/msdos/
; system.pp (the variables and the external routines), the i8086 code
; generator (the stack and heap segments a program brings, the pascal
; calling convention) and the msdos linker's script, which orders the
; segments by class: CODE, then BEGDATA (_NULL first), DATA, _edata, BSS,
; _end, STACK, HEAP.

        cpu     8086

segment _TEXT use16 class=CODE align=1

; The start of DGROUP: a nil pointer points here. It holds zeros, so a
; write through nil shows at the exit (FPC_CHECK_NULLAREA).
NULL_SIZE equ 16
segment _NULL use16 class=BEGDATA align=16
null_area:
        times NULL_SIZE db 0

group DGROUP _NULL

; The linker's marks around the BSS, and what the program brings: the
; stack from ___stack to ___stacktop and the heap segment at ___heap.
extern  _edata:wrt DGROUP, _end:wrt DGROUP
extern  ___stack:wrt DGROUP, ___stacktop:wrt DGROUP, ___heap:wrt DGROUP
; The system unit's variables, all in its BSS.
extern  __fpc_PrefixSeg:wrt DGROUP, dos_version:wrt DGROUP
extern  __stkbottom:wrt DGROUP, __stktop:wrt DGROUP
extern  __nearheap_start:wrt DGROUP, __nearheap_end:wrt DGROUP
extern  __SaveInt00:wrt DGROUP, __SaveInt10:wrt DGROUP
extern  __SaveInt75:wrt DGROUP
; The program's main, which ends the program itself (function 4Ch).
extern  PASCALMAIN

global  FPC_MSDOS, FPC_MSDOS_CARRY, FPC_INTR
global  FPC_INSTALL_INTERRUPT_HANDLERS, FPC_RESTORE_INTERRUPT_HANDLERS
global  FPC_CHECK_NULLAREA

segment _TEXT

; DOS enters with DS = ES = the PSP and the stack of the MZ header.
..start:
        mov     bx, es                  ; the PSP, kept until the BSS is clear
        mov     ax, DGROUP
        mov     ds, ax
        cli                             ; some 8088s take an interrupt
        mov     ss, ax                  ; between the two moves
        mov     sp, ___stacktop
        sti
        cld

        ; The BSS is not in the image and DOS does not clear it; the
        ; variables set below live there.
        mov     es, ax
        mov     di, _edata
        mov     cx, _end
        sub     cx, di
        xor     al, al
        rep     stosb

        mov     [__fpc_PrefixSeg], bx
        mov     ah, 30h                 ; the DOS version: AL major, AH minor
        int     21h
        xchg    al, ah
        mov     [dos_version], ax

        mov     word [__stkbottom], ___stack
        mov     word [__stktop], ___stacktop

        ; The near heap: from ___heap to the end of DGROUP's 64 KB or of
        ; the memory DOS gave the program (the PSP's word 2, a segment),
        ; whichever comes first; both ends 4-byte aligned, as the heap
        ; takes them.
        mov     ax, ___heap
        add     ax, 3
        and     al, 0FCh
        mov     [__nearheap_start], ax
        mov     es, bx
        mov     ax, [es:2]
        mov     dx, ds
        sub     ax, dx                  ; paragraphs from DGROUP to the top
        cmp     ax, 1000h
        jb      .within
        mov     ax, 0FFFCh              ; the whole segment
        jmp     short .end_set
.within:
        mov     cl, 4
        shl     ax, cl
        and     al, 0FCh
.end_set:
        mov     [__nearheap_end], ax

        push    ds
        pop     es
        call    PASCALMAIN
        ; PASCALMAIN does not come back; should it, end with errorlevel 255.
        mov     ax, 4CFFh
        int     21h

; procedure MsDos(var Regs: Registers), and MsDos_Carry, which gives
; int 21h the carry set (an old DOS leaves it so for a function it lacks).
; Pascal calling convention, near: [bp+4] is the record's offset.
FPC_MSDOS:
        mov     al, 21h
        clc
        jmp     short msdos
FPC_MSDOS_CARRY:
        mov     al, 21h
        stc
msdos:
        push    bp
        mov     bp, sp
        mov     bx, [bp+4]
        call    interrupt
        pop     bp
        ret     2

; procedure Intr(IntNo: Byte; var Regs: Registers): the arguments are
; pushed left to right, so [bp+6] is IntNo and [bp+4] the record.
FPC_INTR:
        push    bp
        mov     bp, sp
        mov     al, [bp+6]
        mov     bx, [bp+4]
        clc
        call    interrupt
        pop     bp
        ret     4

; Calls the interrupt AL with the registers of the record at DS:BX, the
; carry flag as it comes, and puts back into the record what the
; interrupt leaves. The record (registers.inc) is the words AX, BX, CX,
; DX, BP, SI, DI, DS, ES, Flags. BP and DS come back as they were: DS from
; SS, since both are DGROUP.
R_AX equ 0
R_BX equ 2
R_CX equ 4
R_DX equ 6
R_BP equ 8
R_SI equ 10
R_DI equ 12
R_DS equ 14
R_ES equ 16
R_FLAGS equ 18
interrupt:
        ; The interrupt's number is the operand of the int below, which is
        ; further on than an 8086 fetches ahead. No move, push or pop
        ; changes the carry.
        mov     [cs:.number], al
        push    bp
        push    bx
        mov     ax, [bx+R_AX]
        mov     cx, [bx+R_CX]
        mov     dx, [bx+R_DX]
        mov     bp, [bx+R_BP]
        mov     si, [bx+R_SI]
        mov     di, [bx+R_DI]
        mov     es, [bx+R_ES]
        push    word [bx+R_DS]
        mov     bx, [bx+R_BX]
        pop     ds
        db      0CDh                    ; int
.number:
        db      0
        pushf
        push    ds
        push    bp
        push    bx
        push    ss
        pop     ds
        mov     bp, sp                  ; BX, BP, DS, flags, the record
        mov     bx, [bp+8]
        mov     [bx+R_AX], ax
        mov     [bx+R_CX], cx
        mov     [bx+R_DX], dx
        mov     [bx+R_SI], si
        mov     [bx+R_DI], di
        mov     [bx+R_ES], es
        pop     word [bx+R_BX]
        pop     word [bx+R_BP]
        pop     word [bx+R_DS]
        pop     word [bx+R_FLAGS]
        pop     bx
        pop     bp
        ret

; The unit puts back the vector of interrupt 10h from __SaveInt10 at the
; exit when its FPU set-up may have changed it, so the vectors the unit
; names are saved here. No handler is put in their place: a fault is
; left to DOS.
FPC_INSTALL_INTERRUPT_HANDLERS:
        mov     al, 00h
        mov     di, __SaveInt00
        call    save_vector
        mov     al, 10h
        mov     di, __SaveInt10
        call    save_vector
        mov     al, 75h
        mov     di, __SaveInt75
        call    save_vector
        push    ds
        pop     es
        ret
; Stores the vector of interrupt AL at DS:DI, offset then segment.
save_vector:
        mov     ah, 35h
        int     21h                     ; ES:BX
        mov     [di], bx
        mov     [di+2], es
        ret

; Nothing was put in place of a vector, so there is nothing to put back.
FPC_RESTORE_INTERRUPT_HANDLERS:
        ret

; function CheckNullArea: Boolean, in AL: true while the start of DGROUP
; still holds its zeros.
FPC_CHECK_NULLAREA:
        push    ds
        pop     es
        mov     di, null_area wrt DGROUP
        mov     cx, NULL_SIZE
        xor     al, al
        repe    scasb
        mov     al, 1
        je      .clean
        dec     al
.clean:
        ret
