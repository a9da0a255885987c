"""Reads and writes Tembrio's state inside an Ardour session file.

Ardour keeps a VST3 plug-in's state as base64 of a VST3 preset: a header
("VST3", version, class ID, where the chunk list starts), the chunks, and the
list ("List", count, then id, offset and size of each chunk). Tembrio's state
is its component chunk "Comp": Tembrio's own bytes followed by the 60-byte
trailer that JUCE's VST3 wrapper appends.

Usage:
  tembrio_chunk.py extract <session file> <state file>
      writes Tembrio's own bytes, without the trailer
  tembrio_chunk.py inject <session file> <state file>
      puts the given bytes in place of Tembrio's own, keeping the trailer
  tembrio_chunk.py damage <state file> <damaged state file>
      writes a damaged copy: the first half, then bytes that are no text
"""
import base64
import random
import re
import struct
import sys

TRAILER_SIZE = 60
TRAILER_MARK = b"JUCEPrivateData"
CHUNK = re.compile(r'(<Processor [^>]*name="Tembrio"[^>]*type="vst3".*?<chunk>)([^<]*)(</chunk>)', re.S)


def fail(message):
    sys.exit(f"tembrio_chunk.py: {message}")


def read_preset(data):
    if len(data) < 48 or data[:4] != b"VST3":
        fail("the chunk is no VST3 preset")
    class_id = data[8:40]
    (list_at,) = struct.unpack_from("<q", data, 40)
    if data[list_at:list_at + 4] != b"List":
        fail("the VST3 preset has no chunk list")
    (count,) = struct.unpack_from("<i", data, list_at + 4)
    chunks = []
    for i in range(count):
        chunk_id, offset, size = struct.unpack_from("<4sqq", data, list_at + 8 + 20 * i)
        chunks.append((chunk_id, data[offset:offset + size]))
    return class_id, chunks


def write_preset(class_id, chunks):
    body = b"".join(content for _, content in chunks)
    header_size = 48
    entries = b""
    offset = header_size
    for chunk_id, content in chunks:
        entries += struct.pack("<4sqq", chunk_id, offset, len(content))
        offset += len(content)
    header = b"VST3" + struct.pack("<i", 1) + class_id + struct.pack("<q", header_size + len(body))
    return header + body + b"List" + struct.pack("<i", len(chunks)) + entries


def session_chunk(text):
    found = CHUNK.search(text)
    if not found:
        fail("the session has no Tembrio chunk")
    return found


def split_component(chunks):
    for chunk_id, content in chunks:
        if chunk_id == b"Comp":
            trailer = content[-TRAILER_SIZE:]
            # Eight bytes, the private data between two marks, its size, the mark again.
            if len(content) < TRAILER_SIZE or trailer[8:8 + len(TRAILER_MARK)] != TRAILER_MARK \
                    or not trailer.endswith(TRAILER_MARK):
                fail("the component chunk does not end with JUCE's trailer")
            return content[:-TRAILER_SIZE], trailer
    fail("the VST3 preset has no component chunk")


def extract(session_path, state_path):
    with open(session_path, encoding="utf-8") as file:
        text = file.read()
    _, chunks = read_preset(base64.b64decode(session_chunk(text).group(2)))
    state, _ = split_component(chunks)
    with open(state_path, "wb") as file:
        file.write(state)


def inject(session_path, state_path):
    with open(session_path, encoding="utf-8") as file:
        text = file.read()
    with open(state_path, "rb") as file:
        state = file.read()
    found = session_chunk(text)
    class_id, chunks = read_preset(base64.b64decode(found.group(2)))
    _, trailer = split_component(chunks)
    chunks = [(chunk_id, state + trailer if chunk_id == b"Comp" else content) for chunk_id, content in chunks]
    encoded = base64.b64encode(write_preset(class_id, chunks)).decode("ascii")
    text = text[:found.start(2)] + encoded + text[found.end(2):]
    with open(session_path, "w", encoding="utf-8") as file:
        file.write(text)


def damage(state_path, damaged_path):
    with open(state_path, "rb") as file:
        state = file.read()
    noise = random.Random(12).randbytes(200)
    with open(damaged_path, "wb") as file:
        file.write(state[:len(state) // 2] + b"\xff\xfe" + noise)


def main():
    commands = {"extract": extract, "inject": inject, "damage": damage}
    if len(sys.argv) != 4 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2], sys.argv[3])


if __name__ == "__main__":
    main()
