/* Runs PROGRAM [ARGUMENT...] with standard input read from FILE, in the same
 * process (no shell, no fork): this hyperfine cannot redirect input, and a
 * shell would cost more than what is measured. Both sides of every
 * comparison run through it, so it weighs the same on each.
 *
 * usage: feed FILE PROGRAM [ARGUMENT...]
 */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc < 3) {
        fputs("usage: feed FILE PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const int input = open(argv[1], O_RDONLY);
    if (input < 0 || dup2(input, STDIN_FILENO) < 0) {
        perror(argv[1]);
        return 2;
    }
    close(input);
    execv(argv[2], argv + 2);
    perror(argv[2]);
    return 127;
}
