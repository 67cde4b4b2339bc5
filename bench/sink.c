/* A collector that costs nothing: reads each request's header, then exactly
 * Content-Length bytes of body as fast as it can, and answers 200 "stored".
 * One connection at a time; no parsing beyond the header it needs.
 *
 *   sink PORT [SECONDS]     prints "PORT <n>" once listening (PORT 0 picks one)
 *
 * It stops by itself after SECONDS (default 3600). Loopback only. */
#define _GNU_SOURCE

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

enum { headLimit = 64 * 1024, pieceSize = 1 << 20 };

static int sendAll(int fd, const char* text, size_t length)
{
    while (length > 0) {
        const ssize_t sent = send(fd, text, length, MSG_NOSIGNAL);
        if (sent <= 0)
            return 0;
        text += sent;
        length -= (size_t)sent;
    }
    return 1;
}

/* Content-Length of the header block, or -1. */
static long long contentLength(const char* head)
{
    const char* line = strstr(head, "\r\n");
    while (line && line[2] != '\r') {
        line += 2;
        if (strncasecmp(line, "Content-Length:", 15) == 0)
            return strtoll(line + 15, NULL, 10);
        line = strstr(line, "\r\n");
    }
    return -1;
}

static void serve(int client, char* piece)
{
    static char head[headLimit + 1];
    size_t have = 0;
    char* end = NULL;
    while (!end && have < headLimit) {
        const ssize_t got = recv(client, head + have, headLimit - have, 0);
        if (got <= 0)
            return;
        have += (size_t)got;
        head[have] = '\0';
        end = strstr(head, "\r\n\r\n");
    }
    if (!end)
        return;
    long long left = contentLength(head);
    if (left < 0)
        return;
    left -= (long long)(have - (size_t)(end + 4 - head));
    while (left > 0) {
        const ssize_t got = recv(client, piece, left < pieceSize ? (size_t)left : pieceSize, 0);
        if (got <= 0)
            return;
        left -= got;
    }
    static const char reply[] = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 6\r\n"
                                "Connection: close\r\n\r\nstored";
    sendAll(client, reply, sizeof reply - 1);
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s PORT [SECONDS]\n", argv[0]);
        return 2;
    }
    alarm(argc > 2 ? (unsigned)atoi(argv[2]) : 3600);
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    struct sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons((unsigned short)atoi(argv[1]));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, (struct sockaddr*)&address, sizeof address) != 0 || listen(listener, 16) != 0
        || getsockname(listener, (struct sockaddr*)&address, &length) != 0) {
        perror("sink");
        return 1;
    }
    printf("PORT %d\n", ntohs(address.sin_port));
    fflush(stdout);
    char* piece = malloc(pieceSize);
    if (!piece)
        return 1;
    for (;;) {
        const int client = accept4(listener, NULL, NULL, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        serve(client, piece);
        close(client);
    }
}
