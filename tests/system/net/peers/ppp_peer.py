"""The PPP end of an access concentrator, in user space: ppp_peer.py INTERFACE pap|chap PASSWORD DELAY

It serves whichever PPPoE session it hears, and passes IP to and from a tun device. Like a daemon
that the concentrator starts for the session, it hears nothing for DELAY seconds after the first
frame, and then makes its own LCP request.
"""

import fcntl
import hashlib
import os
import select
import socket
import struct
import subprocess
import sys
import time

SESSION_ETHER_TYPE = 0x8864
SESSION_HEADER = struct.Struct("!6s6sHBBHHH")
MRU = 1492
IP, IPCP, LCP, PAP, CHAP = 0x0021, 0x8021, 0xC021, 0xC023, 0xC223
REQUEST, ACK, NAK, FAILURE = 1, 2, 3, 4
CHAP_RESPONSE, CHAP_SUCCESS = 2, 3
ECHO_REQUEST = 9
ACCOUNT = b"user"
MAGIC_NUMBER = b"peer"
OWN_ADDRESS, CLIENT_ADDRESS, DNS_SERVER = "10.64.0.1", "10.64.0.2", "192.0.2.53"
TUNSETIFF, IFF_TUN_WITHOUT_HEADER = 0x400454CA, 0x1001


def option(kind, value):
    return bytes([kind, 2 + len(value)]) + value


def counted(value):
    return bytes([len(value)]) + value


def open_tun():
    tun = os.open("/dev/net/tun", os.O_RDWR)
    fcntl.ioctl(tun, TUNSETIFF, struct.pack("16sH22x", b"ppp0", IFF_TUN_WITHOUT_HEADER))
    add = ["ip", "address", "add", OWN_ADDRESS, "peer", CLIENT_ADDRESS, "dev", "ppp0"]
    subprocess.run(add, check=True)
    subprocess.run(["ip", "link", "set", "ppp0", "up"], check=True)
    return tun


class Peer:
    def __init__(self, interface, method, password, delay):
        self.uses_chap, self.password = method == "chap", password.encode()
        self.delay = float(delay)
        self.challenge = os.urandom(16)
        self.tun = open_tun()
        self.line = socket.socket(socket.AF_PACKET, socket.SOCK_RAW)
        self.line.bind((interface, SESSION_ETHER_TYPE))
        self.session = None

    def begin(self, session):
        self.session = session
        self.starts_at = time.monotonic() + self.delay
        self.requested = self.acked_theirs = self.ours_acked = False

    def send(self, protocol, packet):
        if self.session and len(packet) <= MRU:
            client, own, number = self.session
            fields = (SESSION_ETHER_TYPE, 0x11, 0, number, 2 + len(packet), protocol)
            self.line.send(SESSION_HEADER.pack(client, own, *fields) + packet)

    def control(self, protocol, code, identifier, data):
        self.send(protocol, struct.pack("!BBH", code, identifier, 4 + len(data)) + data)

    def on_frame(self, frame):
        own, client, _, _, _, number, length, protocol = SESSION_HEADER.unpack_from(frame)
        if self.session != (client, own, number):
            self.begin((client, own, number))
        if not self.has_started():
            return
        packet = frame[SESSION_HEADER.size :][: length - 2]
        if protocol == IP:
            os.write(self.tun, packet)
        else:
            handlers = {LCP: self.on_lcp, PAP: self.on_pap, CHAP: self.on_chap, IPCP: self.on_ipcp}
            handlers[protocol](packet[0], packet[1], packet[4:])

    def has_started(self):
        return self.session and time.monotonic() >= self.starts_at

    def request(self):
        if not self.requested:
            self.requested = True
            method = b"\xc2\x23\x05" if self.uses_chap else b"\xc0\x23"
            self.control(LCP, REQUEST, 1, option(3, method) + option(5, MAGIC_NUMBER))

    def on_lcp(self, code, identifier, data):
        if code == REQUEST:
            self.control(LCP, ACK, identifier, data)
            self.request()
        was_open = self.acked_theirs and self.ours_acked
        self.acked_theirs |= code == REQUEST
        self.ours_acked |= code == ACK
        if self.acked_theirs and self.ours_acked and not was_open and self.uses_chap:
            self.control(CHAP, REQUEST, 42, counted(self.challenge) + b"concentrator")

    def on_pap(self, _, identifier, data):
        right = data == counted(ACCOUNT) + counted(self.password)
        self.control(PAP, ACK if right else NAK, identifier, counted(b""))
        self.start_ipcp(right)

    def on_chap(self, code, identifier, data):
        digest = hashlib.md5(bytes([42]) + self.password + self.challenge).digest()
        right = (code, identifier, data) == (CHAP_RESPONSE, 42, counted(digest) + ACCOUNT)
        self.control(CHAP, CHAP_SUCCESS if right else FAILURE, identifier, b"")
        self.start_ipcp(right)

    def start_ipcp(self, authenticated):
        if authenticated:
            self.control(IPCP, REQUEST, 1, option(3, socket.inet_aton(OWN_ADDRESS)))

    def on_ipcp(self, code, identifier, data):
        assigned = {3: CLIENT_ADDRESS, 129: DNS_SERVER, 131: DNS_SERVER}
        wanted = b"".join(option(kind, socket.inet_aton(text)) for kind, text in assigned.items())
        if code == REQUEST:
            self.control(IPCP, ACK if data == wanted else NAK, identifier, wanted)
        if code == REQUEST and data == wanted:
            self.control(LCP, ECHO_REQUEST, 2, MAGIC_NUMBER)

    def run(self):
        print("ready", flush=True)
        while True:
            waiting = self.session and not self.requested
            timeout = max(0, self.starts_at - time.monotonic()) if waiting else None
            readable, _, _ = select.select([self.line, self.tun], [], [], timeout)
            if waiting and self.has_started():
                self.request()
            if self.line in readable:
                self.on_frame(self.line.recv(2048))
            if self.tun in readable:
                self.send(IP, os.read(self.tun, 2048))


if __name__ == "__main__":
    Peer(*sys.argv[1:]).run()
