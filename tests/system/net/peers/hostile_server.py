"""A web server that gives each connection the next bad answer: hostile_server.py ADDRESS ANSWER..."""

import contextlib
import socket
import sys
import threading
import time

OK = b"HTTP/1.1 200 OK\r\n"


def truncated(connection):
    connection.sendall(OK + b"Content-Length: 100\r\n\r\n<version> 1100")
    connection.shutdown(socket.SHUT_WR)


def oversized(connection):
    connection.sendall(OK + b"Content-Length: 99999999999\r\n\r\n")


def endless(connection):
    connection.sendall(OK)
    while True:
        connection.sendall(b"More: to come\r\n" * 100)


def trickling(connection):
    connection.sendall(OK + b"Content-Length: 100\r\n\r\n")
    while True:
        time.sleep(20)
        connection.sendall(b"<")


def silent(_):
    pass


def serve(connection, answer):
    with connection, contextlib.suppress(OSError):
        connection.recv(4096)
        answer(connection)
        while connection.recv(4096):
            pass


def main(address, *answers):
    server = socket.create_server((address, 80))
    print("ready", flush=True)
    for answer in answers:
        connection, _ = server.accept()
        threading.Thread(target=serve, args=(connection, globals()[answer])).start()


if __name__ == "__main__":
    main(*sys.argv[1:])
