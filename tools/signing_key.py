#!/usr/bin/python3
"""Makes the key that a build's firmware capsules are signed with, and the header of its public half.

An existing key is kept. It stays in the build folder: whoever has it can update that build's boards.
"""

import argparse
import subprocess
from pathlib import Path

from build_tool import write_if_changed

KEY_BITS = 2048
PUBLIC_EXPONENT = 65537


def openssl(*arguments, data=None):
    command = ["openssl", *arguments]
    return subprocess.run(command, input=data, check=True, capture_output=True).stdout


def create(key):
    options = [f"rsa_keygen_bits:{KEY_BITS}", f"rsa_keygen_pubexp:{PUBLIC_EXPONENT}"]
    openssl("genpkey", "-algorithm", "RSA", "-out", key, *(f"-pkeyopt={o}" for o in options))


def sign(key, data):
    """The PKCS #1 v1.5 signature of the data's SHA-256 digest."""
    return openssl("dgst", "-sha256", "-sign", key, data=data)


def public_header(key):
    modulus = bytes.fromhex(openssl("rsa", "-in", key, "-modulus", "-noout").decode().split("=")[1])
    numbers = {"kModulus": modulus, "kExponent": PUBLIC_EXPONENT.to_bytes(3, "big")}
    lines = ["// Made by tools/signing_key.py.", "#pragma once", "#include <cstdint>"]
    lines.append("namespace vorq::board::signing_key {")
    for name, number in numbers.items():
        lines.append(f"inline constexpr uint8_t {name}[] = {{{', '.join(map(str, number))}}};")
    return "\n".join([*lines, "}", ""])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("key", type=Path)
    parser.add_argument("header", type=Path)
    arguments = parser.parse_args()
    if not arguments.key.exists():
        create(arguments.key)
    write_if_changed(arguments.header, public_header(arguments.key))


if __name__ == "__main__":
    main()
