; KEEPSCR.COM: run by DOSBox after an MS-DOS program, so that what the
; program left on the text screen reaches the machine's own. Writes
; SCREEN.BIN in the current directory: "KS", the video mode, the columns, the
; cursor's row and column and the page shown, then, in a text mode, the
; page's 4000 bytes of cells (character, attribute). Built with nasm -f bin.

        org 100h

        mov ah, 0Fh             ; AL mode, AH columns, BH page
        int 10h
        mov [mode], al
        mov [columns], ah
        mov [page], bh
        mov ah, 03h             ; DH row, DL column of the page's cursor
        int 10h
        mov [row], dh
        mov [column], dl

        mov ah, 3Ch             ; create
        xor cx, cx
        mov dx, name
        int 21h
        jc .end
        mov bx, ax
        mov ah, 40h
        mov cx, 7
        mov dx, header
        int 21h

        mov al, [mode]          ; cells only in the text modes 0 to 3 and 7
        mov dx, 0B800h
        cmp al, 3
        jbe .text
        mov dx, 0B000h
        cmp al, 7
        jne .close
.text:  xor ax, ax              ; a page is 1000h bytes: 100h paragraphs
        mov ah, [page]
        add dx, ax
        push ds
        mov ds, dx
        mov ah, 40h
        mov cx, 4000
        xor dx, dx
        int 21h
        pop ds
.close: mov ah, 3Eh
        int 21h
.end:   mov ax, 4C00h
        int 21h

header  db 'KS'
mode    db 0
columns db 0
row     db 0
column  db 0
page    db 0
name    db 'SCREEN.BIN', 0
