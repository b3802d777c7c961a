; RINGS.COM: an MS-DOS program of the disk, run through DOSBox. Coloured
; rings in VGA mode 13h, their palette turning; any key ends it.
; Built with nasm -f bin.

        org 100h

PERIOD  equ 128                 ; colours 0..127 turn, 255 stays white

start:
        mov ax, 0013h           ; 320 x 200, 256 colours
        int 10h
        call draw_rings
        mov dx, 03C8h           ; the title's colour, white
        mov al, 255
        out dx, al
        inc dx
        mov al, 63
        out dx, al
        out dx, al
        out dx, al
        mov dx, 1709h           ; row 23, column 9
        mov si, title
        call print
frame:
        call wait_retrace
        call set_palette
        inc byte [turn]
        mov ah, 01h             ; a key waiting?
        int 16h
        jz frame
        xor ah, ah              ; take it
        int 16h
        mov ax, 0003h           ; back to text mode
        int 10h
        mov ax, 4C00h
        int 21h

; Every pixel's colour: its distance squared from the centre, bent by a
; checker of x XOR y, so the turning palette makes rings that ripple.
draw_rings:
        push 0A000h
        pop es
        xor di, di
        xor bp, bp              ; y
.row:
        xor si, si              ; x
.pixel:
        mov ax, si
        sub ax, 160
        imul ax
        mov bx, ax
        mov ax, bp
        sub ax, 100
        imul ax
        add ax, bx              ; at most 35600: no carry
        shr ax, 6
        mov bx, si
        xor bx, bp
        shr bx, 4
        and bx, 7
        add ax, bx
        and al, PERIOD - 1
        stosb
        inc si
        cmp si, 320
        jb .pixel
        inc bp
        cmp bp, 200
        jb .row
        ret

; Waits for the start of the vertical retrace: one step a frame.
wait_retrace:
        mov dx, 03DAh
.in:    in al, dx
        test al, 8
        jnz .in
.out:   in al, dx
        test al, 8
        jz .out
        ret

; Colours 0..127: red, green and blue as triangle waves a third apart,
; shifted by the turn.
set_palette:
        mov dx, 03C8h
        xor al, al
        out dx, al
        inc dx
        xor cx, cx
.colour:
        mov bl, cl
        add bl, [turn]
        call wave
        add bl, PERIOD / 3
        call wave
        add bl, PERIOD / 3
        call wave
        inc cx
        cmp cx, PERIOD
        jb .colour
        ret

; Outputs the triangle wave at phase BL (mod 128) as a 0..63 DAC value.
wave:
        mov al, bl
        and al, PERIOD - 1
        cmp al, PERIOD / 2
        jb .up
        mov ah, PERIOD - 1
        sub ah, al
        mov al, ah
.up:    out dx, al              ; 0..63
        ret

; Prints the zero-ended string at SI at row DH, column DL, in colour 255.
print:
        mov ah, 02h
        xor bh, bh
        int 10h
.next:  lodsb
        or al, al
        jz .done
        mov ah, 0Eh
        mov bl, 255
        int 10h
        jmp .next
.done:  ret

title   db 'Karvel rings: press any key', 0
turn    db 0
