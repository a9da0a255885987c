"""Compares the notes Ardour recorded from Tembrio with the song's MIDI file.

Usage: compare_notes.py <notes file> <MIDI file>

The notes file holds rolls as record.lua writes them: "roll <bpm> <start tick>
<end tick>", "take <position> <start> <length>", then "<tick> <channel> <note>
<velocity>" per recorded note, ticks at 1920 per beat. Within each roll every
note-on of the MIDI file from the start tick on must have been recorded, at its
tick, and nothing else; the last quarter of a beat before the stop is left out,
where the stop may cut a note.
Exit code 0 when every roll matches, else 1 with the differences, or 2 when
each roll that differs holds the song's notes, only shifted as a whole.
"""
import collections
import sys

import mido

TICKS_PER_BEAT = 1920
STOP_MARGIN = TICKS_PER_BEAT // 4


def song_notes(path):
    song = mido.MidiFile(path)
    notes = []
    for track in song.tracks:
        tick = 0
        for message in track:
            tick += message.time
            if message.type == "note_on" and message.velocity > 0:
                at = tick * TICKS_PER_BEAT
                if at % song.ticks_per_beat:
                    sys.exit(f"{path}: a note off the 1920-per-beat grid at tick {tick}")
                notes.append((at // song.ticks_per_beat, message.channel, message.note, message.velocity))
    return sorted(notes)


def rolls(path):
    result = []
    with open(path) as lines:
        for line in lines:
            fields = line.split()
            if fields[0] == "roll":
                result.append({"bpm": fields[1], "start": int(fields[2]), "end": int(fields[3]), "notes": [],
                               "take": "unknown"})
            elif fields[0] == "take":
                result[-1]["take"] = f"position {fields[1]}, start {fields[2]}, length {fields[3]}"
            else:
                result[-1]["notes"].append(tuple(int(field) for field in fields))
    return result


def compare(roll, reference):
    start, end = roll["start"], roll["end"]
    label = f"roll at {roll['bpm']} BPM from tick {start} to {end}"
    errors = []
    if end - start < TICKS_PER_BEAT:
        errors.append(f"{label}: rolled less than a beat")
    counted = [n for n in reference if start <= n[0] < end - STOP_MARGIN]
    recorded = [n for n in roll["notes"] if n[0] < end - STOP_MARGIN]
    if not any(n[0] == start for n in counted):
        errors.append(f"{label}: the song has no note on the start beat, so the roll proves nothing")
    missing = collections.Counter(counted) - collections.Counter(recorded)
    extra = collections.Counter(recorded) - collections.Counter(counted)
    for note in sorted(missing.elements()):
        where = "on the start beat" if note[0] == start else "later"
        errors.append(f"{label}: not recorded ({where}): tick {note[0]}, channel {note[1] + 1}, "
                      f"note {note[2]}, velocity {note[3]}")
    for note in sorted(extra.elements()):
        errors.append(f"{label}: recorded but not in the song: tick {note[0]}, channel {note[1] + 1}, "
                      f"note {note[2]}, velocity {note[3]}")
    # What the stop may have cut must still be the song's own.
    late = collections.Counter(n for n in roll["notes"] if n[0] >= end - STOP_MARGIN)
    for note in sorted((late - collections.Counter(reference)).elements()):
        errors.append(f"{label}: recorded near the stop but not in the song: {note}")
    return errors, len(recorded)


def misplaced(roll, reference):
    """Whether the take holds the song's notes, only filed at another place.

    Under load Ardour has been seen to file a take at a position that does not
    match its notes: every note Tembrio played is there, in time with the
    others, all shifted by the same amount. That is Ardour's bookkeeping, not
    Tembrio's timing."""
    if not roll["notes"]:
        return False
    shift = roll["start"] - min(n[0] for n in roll["notes"])
    if shift == 0:
        return False
    moved = dict(roll, notes=[(n[0] + shift, *n[1:]) for n in roll["notes"]])
    return not compare(moved, reference)[0]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    reference = song_notes(sys.argv[2])
    recorded = rolls(sys.argv[1])
    if not recorded:
        sys.exit("no roll was recorded")
    failed = []
    for roll in recorded:
        errors, count = compare(roll, reference)
        label = f"roll at {roll['bpm']} BPM from tick {roll['start']} to {roll['end']}"
        if not errors:
            print(f"{label}: {count} notes as in the song")
            continue
        failed.append(misplaced(roll, reference))
        for error in errors:
            print(error)
        print(f"{label}: Ardour's take (ticks): {roll['take']}")
        if failed[-1]:
            print(f"{label}: every note of the song is in the take, shifted by the same amount")
    sys.exit(0 if not failed else 2 if all(failed) else 1)

if __name__ == "__main__":
    main()
