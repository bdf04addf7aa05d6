"""The emulator's control connection."""

import json
import socket


class Qmp:
    def __init__(self):
        self._socket, self.emulator_end = socket.socketpair()
        self._stream = self._socket.makefile("rw")

    def greet(self):
        self.emulator_end.close()
        self._stream.readline()
        self("qmp_capabilities")

    def close(self):
        self._stream.close()
        self._socket.close()

    def __call__(self, command, **arguments):
        print(json.dumps({"execute": command, "arguments": arguments}), file=self._stream)
        self._stream.flush()
        for line in self._stream:
            reply = json.loads(line)
            if "error" in reply:
                raise RuntimeError(f"{command}: {reply['error']['desc']}")
            if "return" in reply:
                return reply["return"]
        raise ConnectionError("the emulator has gone")
