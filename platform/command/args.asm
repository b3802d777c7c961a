; ARGS.COM, for the tests: creates ARGS.TXT in the current directory, writes
; its command tail into it and ends. Built with nasm -f bin.

        org 100h

        mov ah, 3Ch             ; create
        xor cx, cx
        mov dx, name
        int 21h
        jc .end
        mov bx, ax
        xor ch, ch
        mov cl, [80h]           ; the tail's length
        mov dx, 81h
        mov ah, 40h             ; write
        int 21h
        mov ah, 3Eh             ; close
        int 21h
.end:   mov ax, 4C00h
        int 21h

name    db 'ARGS.TXT', 0
