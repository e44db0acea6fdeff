#!/usr/bin/env python3
"""Sends the telemetry of a car driving circles, as F1 2010-19 sends it (the legacy
Codemasters packet, 264 bytes, 100 a second), to 127.0.0.1:20777, the port of the
predefined profile "F1 2010-19". Pick that source and profile in MorvaManager, press Start,
and watch View > Forces.

    python3 cmake/send-f1-telemetry.py [seconds] [host] [port]
"""
import math
import socket
import struct
import sys
import time

seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 60.0
host = sys.argv[2] if len(sys.argv) > 2 else "127.0.0.1"
port = int(sys.argv[3]) if len(sys.argv) > 3 else 20777

speed = 20.0  # m/s
radius = 40.0  # m: about 1 G of lateral acceleration
sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
start = time.monotonic()
t = 0.0
heading = 0.0
x = z = 0.0
while t < seconds:
    # World axes with y up; ten seconds of a circle one way, then ten of a circle the other way.
    turn = 1.0 if int(t // 10) % 2 == 0 else -1.0
    forward = (math.sin(heading), 0.0, math.cos(heading))
    lateral = (-math.cos(heading), 0.0, math.sin(heading))
    fields = [0.0] * 66
    fields[0] = 1.0 + t
    fields[4:7] = [x, 0.0, z]
    fields[7] = speed
    fields[8:11] = [speed * f for f in forward]
    fields[11:14] = lateral
    fields[14:17] = forward
    fields[37] = 600.0  # engine speed / 10
    sock.sendto(struct.pack("<66f", *fields), (host, port))
    x += speed * forward[0] * 0.01
    z += speed * forward[2] * 0.01
    heading -= turn * speed / radius * 0.01
    t += 0.01
    delay = start + t - time.monotonic()
    if delay > 0:
        time.sleep(delay)
