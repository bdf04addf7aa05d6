"""The board's settings, to a USB stick and back."""

import re
import struct
import zlib

from harness.boot_variables import timeout

DIALOG = (200, 229, 1024, 400)


def open_page(boot, **options):
    machine = boot(variables=[timeout()], **options)
    machine.press("del")
    machine.click_label("Tools", (0, 90, 840, 130))
    machine.click_label("Kesto Profile")
    return machine


def save(machine, key):
    machine.press(key)
    machine.type("MyOC")
    machine.press("enter")
    machine.wait_for_label("BIOS settings saved successfully!", DIALOG)
    machine.press("enter")


def load(machine, result):
    machine.press("enter")
    machine.wait_for_label("Do you want to load the BIOS settings?", DIALOG)
    machine.press("enter")
    machine.wait_for_label(result, DIALOG)
    machine.press("enter")


def test_profiles_are_saved_and_loaded(boot):
    other_board = bytes(100)
    foreign = struct.pack("<I", zlib.crc32(other_board)) + other_board
    machine = open_page(boot, usb=[{"OTHER.CMO": foreign}], network="user,restrict=on")
    machine.wait_for_label("File Path: fs0:\\")
    load(machine, "(File is not for this platform)")

    save(machine, "f2")
    assert machine.variable("Setup") in machine.usb[0].read("MyOC.CMO")
    machine.press("end")
    load(machine, "BIOS settings loaded successfully!")

    save(machine, "ctrl+f2")
    text = machine.usb[0].read("MyOC_setting.txt").decode("utf-16-le")
    assert re.fullmatch(r"\ufeff\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\]\r\n(.* \[.*\]\r\n)+", text)


def test_the_page_needs_a_usb_volume(boot):
    machine = open_page(boot, sata=[{"A.CMO": b"1"}])
    machine.wait_for_label("Unable to launch Kesto Profile", DIALOG)
