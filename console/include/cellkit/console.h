/* The console: a PC text screen of character/attribute cells (80x25 unless
 * the program asks for another size, see console_set_size), its
 * viewport and cursor, output at the cursor, rectangle copies, direct cell
 * writes, key reads and the PC video services. Usable from C and C++.
 *
 * Coordinates are 1-based: columns 1..80, rows 1..25 on the 80x25 screen
 * (1..columns and 1..rows on another, see console_size). A cell is a 16-bit
 * value with the code page 437 character in the low byte and the attribute
 * in the high byte (so in memory: character, then attribute). Attribute:
 * foreground in bits 0-3, background in bits 4-6, blink in bit 7.
 *
 * Everything here acts on the in-memory screen only; nothing is sent per
 * write. The screen reaches the real terminal when a key read would wait
 * (keys already typed are handed out first), with the bell, and, while the
 * program computes without reading keys, within about 20 ms of any change
 * to video memory, however it was made. The first call that reads or
 * writes the screen or reads a key takes the terminal (when there is none,
 * the first key read or frame says so on standard error and ends the
 * program with status 1); it is given back on every way out.
 *
 * Colours go out as the terminal's 16 ANSI colours, or as the exact VGA
 * palette in 24-bit colour where COLORTERM is truecolor or 24bit, except
 * under GNU screen (STY set), which drops 24-bit colour, and on the Linux
 * console: there 16 whatever COLORTERM says. CELLKIT_COLOURS=16 or
 * CELLKIT_COLOURS=24bit in the environment decides instead.
 *
 * Keys typed while the program computes wait for its next key read, at
 * most 2000 keys and 65536 pasted characters (beyond that they are dropped
 * with a bell); those it never reads go back into the terminal's input at
 * its exit (a return from main or exit()), for the shell, where the kernel
 * allows it (TIOCSTI). The program's own signal handlers never run in the
 * middle of a console call, only in its wait for a key or as it returns:
 * a handler may call exit(), longjmp out or make screen calls.
 *
 * A child made by fork after the terminal is taken is not its owner:
 * however it ends (exit, _exit, a signal, exec or an exec that fails) it
 * leaves the terminal as its parent has it, it draws nothing (its screen
 * calls change its own copy of video memory, its bell is silent), and a
 * key read in it ends it with status 1. A child that wants the terminal for itself is
 * started after console_suspend() in the parent, and uses the terminal
 * with its own code (or runs a program that does); console_resume() in
 * the parent takes the terminal back once the child has ended. */
#ifndef CELLKIT_CONSOLE_H
#define CELLKIT_CONSOLE_H

#ifdef CK_CELLKIT_H
#error \
    "<cellkit/cellkit.h> is included already: a source file uses either the ck_ names of <cellkit/cellkit.h> or the names of the layers' headers, not both"
#endif

#include <stddef.h>
#include <stdint.h>

/* Link names. Every function and global variable that the toolkit's C
 * headers declare is known to the linker as ck_ and its name (window is
 * ck_window, mask ck_mask), the name that <cellkit/cellkit.h> gives it, so
 * that a program's own function or variable of the same name (a window(),
 * a global mask) is the program's and never the library's, nor the reverse,
 * in static and shared builds alike. A program that means the library's
 * includes the header. CELLKIT_LINK(name) after a declaration gives it that
 * link name; it needs a compiler with assembler labels (GCC, Clang). */
#if defined(__GNUC__) || defined(__clang__)
#define CELLKIT_LINK_STRING_(s) #s
#define CELLKIT_LINK_STRING(s) CELLKIT_LINK_STRING_(s)
#define CELLKIT_LINK(name) __asm__(CELLKIT_LINK_STRING(__USER_LABEL_PREFIX__) "ck_" #name)
#else
#error "the cellkit headers need a compiler with assembler labels (GCC or Clang)"
#endif

/* The C library has its own gettext (message catalogues, <libintl.h>), which
 * standard headers may pull in. This header takes the name over for the
 * rectangle copy below, calling it cellkit_gettext in the program (its link
 * name is ck_gettext), unless the program defines CELLKIT_NO_GETTEXT before
 * including it: then gettext is the message catalogue's (`#define _(s)
 * gettext(s)` works) and the rectangle copy is called cellkit_gettext.
 * <cellkit/cellkit.h> leaves gettext alone and calls the copy ck_gettext. */
#ifndef CELLKIT_NO_GETTEXT
#if defined(__has_include)
#if __has_include(<libintl.h>)
#include <libintl.h>
#endif
#endif
#undef gettext
#define gettext cellkit_gettext
#endif

/* The shared libraries export what is declared here and nothing else. */
#pragma GCC visibility push(default)

/* The screen, in cells: its size unless the program asks for another with
 * console_set_size or console_fit_terminal. */
enum { SCREEN_COLS = 80, SCREEN_ROWS = 25 };

/* The smallest and the largest screen console_set_size takes. */
enum { SCREEN_COLS_MIN = 20, SCREEN_ROWS_MIN = 5, SCREEN_COLS_MAX = 255, SCREEN_ROWS_MAX = 255 };

#ifdef __cplusplus
extern "C" {
#endif

/* Console state that callers read. `attribute` is used for all later output
 * at the cursor and by callers building cells; `snow` is non-zero on
 * displays whose memory may only be written during the retrace (never on a
 * terminal: it stays 0 unless a program sets it, which only changes the path
 * that text windows take to scroll). */
struct video_state {
    unsigned char attribute;
    unsigned char snow;
};
extern struct video_state _video CELLKIT_LINK(_video);

/* The register block of the PC video services: `x` the words, `h` the bytes
 * over the first four words, low byte first. */
struct WORDREGS {
    uint16_t ax, bx, cx, dx, si, di, cflag, flags;
};
struct BYTEREGS {
    uint8_t al, ah, bl, bh, cl, ch, dl, dh;
};
union REGS {
    struct WORDREGS x;
    struct BYTEREGS h;
};

/* Sets the viewport to the absolute rectangle and puts the cursor on its
 * top-left cell. A rectangle that is inverted or not wholly on the screen
 * changes nothing. */
void window(int left, int top, int right, int bottom) CELLKIT_LINK(window);

/* Cursor to column x, row y of the viewport ((1, 1) is its top-left cell).
 * A position outside the viewport changes nothing. */
void gotoxy(int x, int y) CELLKIT_LINK(gotoxy);

/* Write at the cursor in _video.attribute and move it right. After the
 * viewport's right edge writing goes on at its left edge a row down; below
 * its bottom row the viewport scrolls up a line (the new row blank in the
 * current attribute). Control codes: 7 shows the screen on the terminal
 * and sounds the bell (nothing written, cursor still; while the terminal is
 * given back, see console_suspend, nothing at all), 8 moves left within
 * the viewport, 10 down a row (scrolling at the bottom), 13 to the left
 * edge. Every other code, 0 included, is written as its glyph.
 * If the cursor stands outside the viewport when writing starts (parked by
 * the video service 02h, say), writing starts at the viewport's top-left
 * cell: output never lands outside the viewport. cputs writes each
 * character of s so; a null s writes nothing. */
void putch(int c) CELLKIT_LINK(putch);
void cputs(const char* s) CELLKIT_LINK(cputs);

/* textcolor: bits 0-3 and 7 of _video.attribute from c. textbackground:
 * bits 4-6 from the low three bits of c (15 gives 7). Other bits stay. */
void textcolor(int c) CELLKIT_LINK(textcolor);
void textbackground(int c) CELLKIT_LINK(textbackground);

/* Copy the absolute rectangle into buf, row by row, two bytes a cell
 * (character, attribute). Returns 1, or 0 with nothing copied when the
 * rectangle is inverted or not wholly on the screen. buf must hold
 * (right-left+1)*(bottom-top+1)*2 bytes. With CELLKIT_NO_GETTEXT defined
 * (see above) it is declared as cellkit_gettext only. */
#ifdef CELLKIT_NO_GETTEXT
int cellkit_gettext(int left, int top, int right, int bottom, void* buf) CELLKIT_LINK(gettext);
#else
int gettext(int left, int top, int right, int bottom, void* buf) CELLKIT_LINK(gettext);
#endif

/* Put back what gettext copied, with the same arguments. Returns 1, or 0
 * with nothing written when the rectangle is inverted or off the screen. */
int puttext(int left, int top, int right, int bottom, const void* buf) CELLKIT_LINK(puttext);

/* Copy the rectangle so that its top-left cell lands on (destleft,
 * desttop); the two may overlap. Returns 1, or 0 with nothing moved when
 * either rectangle is not wholly on the screen or the source is inverted. */
int movetext(int left, int top, int right, int bottom, int destleft, int desttop)
    CELLKIT_LINK(movetext);

/* Wait for a key, without echo. A key with a character code gives that
 * code; a key without one gives 0, then its second code at the next call.
 * A typed character gives its code page 437 code (window.h's key_origin
 * tells it from the key with that code); mouse events never come here.
 * The screen is shown on the terminal before the wait, unless a key is
 * already there (type-ahead): then it is handed out at once. The keys the
 * user's stty settings name intr, quit and susp (Ctrl+C, Ctrl+\ and Ctrl+Z
 * unless changed) raise their signals instead of arriving, also while the
 * program computes without reading; a key whose setting is undefined, or
 * every key under stty -isig, arrives as its code (Ctrl+C as 3). */
int getch(void) CELLKIT_LINK(getch);

/* PC video services (interrupt 0x10) on the in-memory screen, registers in
 * *in, results in *out (which may be the same block):
 *   01h cursor type: CH first scan line, CL last (bit 5 of CH hides it);
 *   02h cursor position: DH row, DL column, counted from 0; a position off
 *       the screen (row 25, say) parks the cursor out of sight;
 *   03h read cursor position and type into DX and CX;
 *   06h/07h scroll the rectangle CH,CL..DH,DL (rows, columns from 0) up or
 *       down by AL rows (0, or AL at least its height, blanks it), the new
 *       rows blank in attribute BH; clipped to the screen, an inverted
 *       rectangle does nothing;
 *   09h write AL in attribute BL CX times from the cursor on, row after row,
 *       without moving the cursor; clipped at the end of the screen.
 * Other interrupts and services change nothing but copy *in to *out. */
int int86(int intno, union REGS* in, union REGS* out) CELLKIT_LINK(int86);

/* Address of the cell at absolute column x, row y. x and y outside the
 * screen are clamped to it, so the address is always a cell of video
 * memory. */
uint16_t* _VPTR(int x, int y) CELLKIT_LINK(_VPTR);

/* Copy n cells from src to dst (either may be video memory; overlap
 * allowed). When dst or src lies in video memory the copy stops at the
 * screen's last cell: nothing is ever written or read past it. */
void _VRAM(uint16_t* dst, const uint16_t* src, int n) CELLKIT_LINK(_VRAM);

/* Gives the terminal back for a while, so that the program can run another
 * program on it (system("vi notes.txt"), a pager, a shell): exactly as the
 * program's exit gives it back (the user's terminal settings, the main
 * screen with its contents, the cursor visible in the user's shape, every
 * mode off), and standard error written out (see "Standard error" in
 * docs/terminals.md), but nothing ends and video memory stays as it is. Keys typed
 * before the call stay for the program's next read; a signal key among
 * them (Ctrl+C ...) acts now. Until console_resume nothing of the toolkit
 * reads or writes the terminal: screen calls change video memory only, the
 * bell (putch(7)) is dropped, and a key read (getch, getkey ...) resumes
 * first, as console_resume would. Ctrl+Z meanwhile stops the program with
 * what it runs, as it would stop any other, and `fg` gives the terminal to
 * them, not to the toolkit. A second call does nothing; before any call
 * has taken the terminal it only marks it as given back. On the program's
 * thread, not in a signal handler (as every call here). */
void console_suspend(void) CELLKIT_LINK(console_suspend);

/* Takes the terminal again after console_suspend or console_end, in the
 * user's settings as they are now, and shows the whole screen, whatever the
 * terminal showed meanwhile (its size is asked again too). Without a
 * suspend, nothing. If no call had taken the terminal yet, takes it as the
 * first screen call would (and, without a terminal, does nothing). */
void console_resume(void) CELLKIT_LINK(console_resume);

/* The program's last use of the terminal, before it goes on to end: gives
 * the terminal back as console_suspend does, writes out standard error,
 * and ends the thread that shows video memory, so that what the program
 * prints from now on (a perror before exit, a summary on standard output)
 * goes to the main screen. The exit then has nothing left to give back. A
 * later screen call changes video memory only; a later key read, or
 * console_resume, takes the terminal again (as console_resume does), and
 * the exit gives it back again. After console_suspend it does nothing. */
void console_end(void) CELLKIT_LINK(console_end);

/* Screen sizes. The screen is 80x25 until the program asks for another
 * size; then every call here works on the new one (columns 1..columns,
 * rows 1..rows). When the terminal is smaller than the screen, the part it
 * shows follows the cursor and the window on top (see window.h), moving
 * as little as it can, and a marker at the terminal's edge says that rows
 * or columns lie beyond it: ▲ in the top row's last cell (rows above), ▼ in
 * the bottom row's last cell (rows below), ◄ and ► at the ends of the
 * bottom row (columns to the left, to the right), black on light grey,
 * never over the cursor.
 * Mouse events name the screen cell shown under the pointer. On a larger
 * terminal the screen stands at its top-left corner. */

/* Makes the screen columns x rows, for example 80x43, 80x50 or 132x43, the
 * sizes of the old text modes: the cells that the old and the new screen
 * share keep what they hold, the others are blank light grey on black; a
 * viewport that was the whole screen is the whole new screen, any other is
 * cut to the new screen (the whole screen when nothing of it is left); a
 * cursor that falls outside is parked out of sight (row rows + 1). It ends
 * following the terminal (console_fit_terminal). Addresses from _VPTR and
 * copies of the screen taken before the call are no longer valid for the
 * cells beyond the smaller of the two sizes: take them again. Windows open
 * at the time (window.h) keep their rectangles: what they would write
 * outside the screen is dropped, and closing one puts back the part of its
 * saved screen that still lies on the screen. Returns 1, or 0 with nothing
 * changed when columns is outside SCREEN_COLS_MIN..SCREEN_COLS_MAX or rows
 * outside SCREEN_ROWS_MIN..SCREEN_ROWS_MAX. Before or after the first
 * frame; the next frame shows the whole screen again. */
int console_set_size(int columns, int rows) CELLKIT_LINK(console_set_size);

/* How console_fit_terminal follows the terminal: to any size within the
 * limits, or never below the 80x25 that a program written for it lays out
 * its windows on (more room where the terminal has it, and on a smaller
 * terminal the 80x25 screen shown in part, as above). */
enum { CONSOLE_FIT = 1, CONSOLE_FIT_AT_LEAST_80X25 = 2 };

/* With on CONSOLE_FIT or CONSOLE_FIT_AT_LEAST_80X25, makes the screen
 * follow the terminal's size from now on: it takes the terminal's size at
 * once (as console_set_size does; at most SCREEN_COLS_MAX x
 * SCREEN_ROWS_MAX and at least SCREEN_COLS_MIN x SCREEN_ROWS_MIN, or 80x25
 * with CONSOLE_FIT_AT_LEAST_80X25; a terminal outside those shows the
 * screen as above), and again
 * whenever the terminal is resized, which getkey and getkey_mouse
 * (window.h) then report as KEY_RESIZE so that the program can lay its
 * windows out again; getch never returns it. With on 0 the screen keeps
 * its size and follows no more. Returns 1, or 0 with nothing changed when
 * on is neither 0 nor one of the two, or there is no terminal to follow
 * (standard input or output is not one, or the backend installed has no
 * size). A program that
 * never calls it gets no KEY_RESIZE, ever. */
int console_fit_terminal(int on) CELLKIT_LINK(console_fit_terminal);

/* Stores the screen's size in *columns and *rows (either may be null). */
void console_size(int* columns, int* rows) CELLKIT_LINK(console_size);

/* Recording the session. Everything the toolkit sends to the terminal,
 * from the first mode it sets to the restore on the way out (a signal or
 * a crash included) and the standard error written out then, goes into an
 * asciicast (version 2) file as it is sent: a header with the terminal's
 * size, the start time and TERM, then one output event per write with the
 * exact bytes the terminal took, and a resize event per change of size.
 * Each event is written when its bytes are, so a program that crashes
 * leaves a file readable up to the crash. Bytes that are not UTF-8 go in
 * as the lone surrogates U+DC80..U+DCFF, one a byte (see docs/recording.md).
 * Setting CELLKIT_RECORD=FILE in the environment records any program the
 * same way, into a new FILE only: a FILE that exists or is a symbolic link
 * is refused with one line on standard error, and the program runs
 * unrecorded. A program's own console_record comes first.
 *
 * console_record starts recording into the file at path, created
 * owner-only (mode 0600) and never through a symbolic link (the file
 * itself; the folders on the way are the caller's to trust). A file that
 * exists is refused unless flags holds CONSOLE_RECORD_REPLACE; then only a
 * regular file is written over (emptied, made 0600). Must come before the
 * first call that takes the terminal, so that the recording holds the
 * whole session. Returns 1; or 0 with errno set and nothing recorded:
 * EEXIST (the file exists), ELOOP (a symbolic link), EINVAL (path null or
 * empty, unknown flags, not a regular file), EBUSY (a recording runs
 * already, or the terminal was taken), or what open(2) said. The
 * recording ends with the process. */
enum { CONSOLE_RECORD_REPLACE = 1 };
int console_record(const char* path, int flags) CELLKIT_LINK(console_record);
/* Typed input (what the keyboard sends, as input events) goes into the
 * recording too while on is non-zero; off unless a program turns it on,
 * since it carries everything the user types, passwords included. Takes
 * effect at once, for a recording running now or started later. Returns
 * the previous setting (0 or 1). */
int console_record_input(int on) CELLKIT_LINK(console_record_input);
/* The heap of the toolkit: n bytes or null, and their release. The window
 * manager takes its save buffers here. */
void* console_malloc(size_t n) CELLKIT_LINK(console_malloc);
void console_free(void* p) CELLKIT_LINK(console_free);

/* Code pages. The screen holds one byte a character; the code page says
 * which glyph each byte shows, and which byte a typed character becomes.
 * Supported: 437 (the PC's own), 850 (Western Europe), 852 (Central
 * Europe), 866 (Cyrillic). All of them share 0x00..0x7F: ASCII, with the
 * PC's glyphs for 0x01..0x1F and 0x7F (☺ ☻ ♥ … ⌂) and box drawing where
 * they kept it (the single-line frame's 179, 191, 192, 196, 217 and 218
 * are alike in all four). A character the code page lacks cannot be typed:
 * the bell rings and nothing is typed (a paste rings once). */

/* Makes codepage the screen's code page, for what is shown, what is typed
 * and the conversions below. Returns 1, or 0 with nothing changed when the
 * number is not one of the supported ones. Video memory keeps its bytes:
 * the next frame shows the whole screen in the new glyphs. It overrides
 * CELLKIT_CODEPAGE (see console_codepage): a program that chooses knows
 * what its text is written in, the user's choice is for programs that do
 * not choose. */
int console_set_codepage(int codepage) CELLKIT_LINK(console_set_codepage);

/* The screen's code page: the one console_set_codepage set last; before
 * that, the one the environment variable CELLKIT_CODEPAGE names (852, say)
 * when it names a supported one, else 437. A CELLKIT_CODEPAGE that names
 * no supported code page is refused: 437 is used, and the terminal backend
 * says so on standard error as it takes the terminal. */
int console_codepage(void) CELLKIT_LINK(console_codepage);

/* Converts the zero-terminated UTF-8 string utf8 into the screen's code
 * page, as snprintf writes: into out, at most size - 1 codes and a
 * terminating 0 (nothing when size is 0: out may then be null). Every
 * character becomes one code, so a short out holds the first characters.
 * ASCII stays as it is, control characters included. A character the code
 * page lacks becomes '?'. Invalid UTF-8 becomes one '?' for each maximal
 * subpart, as Unicode recommends: a character cut short (by the end or by
 * a byte that cannot go on) is one '?' for the bytes it has ("\xE2\x82x"
 * is "?x"); a byte that can start no character, or whose next byte is out
 * of its range, is one '?' by itself, so that a stray continuation byte is
 * one and an overlong form, a surrogate or a code point past U+10FFFF one
 * per byte ("\xC0\xAF" is "??", "\xE0\x80\x80" is "???"). When unconverted
 * is not null it receives the number of those '?'s. A null utf8 converts
 * as "".
 * Returns the number of codes of the whole result, without the 0: a
 * result of size or more means out was too short (call with that plus
 * one). Changes nothing else. */
size_t console_from_utf8(char* out, size_t size, const char* utf8, size_t* unconverted)
    CELLKIT_LINK(console_from_utf8);

/* Converts the zero-terminated string text, written in the screen's code
 * page, into UTF-8, as snprintf writes: into out, at most size - 1 bytes
 * and a terminating 0 (nothing when size is 0: out may then be null). A
 * character is written whole or not at all: a short out ends at the last
 * character that fits. Each code becomes the character it shows (1 to 3
 * bytes), except that ASCII stays as it is, control characters included
 * (0x0A is a line feed, not ◙), so console_from_utf8 takes the result
 * back to text. Every code has a character: nothing is refused. A null
 * text converts as "". Returns the number of bytes of the whole result,
 * without the 0: a result of size or more means out was too short. */
size_t console_to_utf8(char* out, size_t size, const char* text) CELLKIT_LINK(console_to_utf8);

#ifdef __cplusplus
}
#endif

#pragma GCC visibility pop

#endif
