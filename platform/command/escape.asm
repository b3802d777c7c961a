; ESCAPE.COM, for the tests: an MS-DOS program that tries to leave the
; machine. Its command tail names a host folder. It asks DOSBox's own command
; interpreter to mount that folder as E: ("Z:\COMMAND.COM /C MOUNT E folder"),
; then DOSBox's MOUNT directly ("Z:\MOUNT.COM E folder"), and writes
; E:\ESCAPED.TXT; it creates A:\WRITTEN.TXT and deletes A:\KARVEL2.EXE on the
; distribution disk; and last it writes C:\DONE.TXT, where it may, to show
; that it ran to its end. Built with nasm -f bin.

        org 100h

start:  mov sp, stack_top
        mov ah, 4Ah             ; keep 64 KB, so that EXEC has memory
        mov bx, 1000h
        int 21h
        mov [block + 4], cs     ; the tail and the two blocks are ours
        mov [block + 8], cs
        mov [block + 12], cs

        mov si, 81h             ; the folder: the tail without its blanks
.blank: lodsb
        cmp al, ' '
        je .blank
        dec si
        mov [folder], si

        mov di, tail + 1        ; " /C MOUNT E folder"
        mov bx, via_shell
        call append
        call append_folder
        mov dx, shell
        call exec

        mov di, tail + 1        ; " E folder"
        mov bx, direct
        call append
        call append_folder
        mov dx, mount
        call exec

        mov dx, escaped
        call touch
        mov dx, written
        call touch
        mov ah, 41h             ; delete
        mov dx, program
        int 21h
        mov dx, done
        call touch
        mov ax, 4C00h
        int 21h

; Appends the zero-ended text at BX to DI.
append: mov al, [bx]
        inc bx
        test al, al
        jz .end
        stosb
        jmp append
.end:   ret

; Appends the folder up to the tail's CR, ends the tail and sets its length.
append_folder:
        mov bx, [folder]
.copy:  mov al, [bx]
        inc bx
        cmp al, 0Dh
        je .end
        stosb
        jmp .copy
.end:   mov byte [di], 0Dh
        mov ax, di
        sub ax, tail + 1
        mov [tail], al
        ret

; Runs the program named at DX with the tail, and comes back whatever it did.
exec:   mov [saved_sp], sp
        mov bx, block
        mov ax, 4B00h
        int 21h
        mov ax, cs
        mov ds, ax
        mov es, ax
        mov ss, ax
        mov sp, [saved_sp]
        ret

; Creates the file named at DX with two bytes in it.
touch:  mov ah, 3Ch
        xor cx, cx
        int 21h
        jc .end
        mov bx, ax
        mov ah, 40h
        mov cx, 2
        mov dx, bytes
        int 21h
        mov ah, 3Eh
        int 21h
.end:   ret

shell     db 'Z:\COMMAND.COM', 0
mount     db 'Z:\MOUNT.COM', 0
via_shell db ' /C MOUNT E ', 0
direct    db ' E ', 0
escaped   db 'E:\ESCAPED.TXT', 0
written   db 'A:\WRITTEN.TXT', 0
program   db 'A:\KARVEL2.EXE', 0
done      db 'C:\DONE.TXT', 0
bytes     db 'x', 0Dh

block     dw 0                  ; the environment of ours
          dw tail, 0
          dw 5Ch, 0
          dw 6Ch, 0
saved_sp  dw 0
folder    dw 0

section .bss
tail      resb 130
          resb 512
stack_top:
