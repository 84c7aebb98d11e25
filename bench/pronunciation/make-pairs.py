#!/usr/bin/env python3
"""Makes the pronunciation benchmark's evaluation set with espeak-ng and sox.

Every model is spoken as the demo edition speaks it (espeak-ng en-us, 140 words a minute).
Every take is spoken in another voice, speed (-25 % .. +25 %) and pitch:
  same           the model's own text
  minimal        its partner of a minimal pair (ship/sheep ...)
  other          another word or sentence of the unit
and exists twice: clean, and "as recorded" (half a second of room before and after, band-limited
to 300-3400 Hz, room reverb, white noise at about 20 dB SNR, a DC offset and clipping).

Writes OUT/*.wav and OUT/pairs.tsv (model, take, kind, condition), which
veltaro-pronunciation-bench reads. Deterministic: the same seed makes the same set.
"""
import array
import math
import os
import random
import subprocess
import sys
import wave

SEED = 37
MODEL_VOICE = "en-us"
MODEL_SPEED = 140
TAKE_VOICES = ["en-gb", "en-gb-x-rp", "en-029", "en-gb-scotland", "en-us+f3", "en-gb+f2",
               "en-us+m3", "en-gb-x-gbclan"]

# Minimal pairs: vowel length and quality, as junior-high learners mix them up.
MINIMAL_PAIRS = [
    ("ship", "sheep"), ("bad", "bed"), ("live", "leave"), ("full", "fool"), ("sit", "seat"),
    ("hit", "heat"), ("fill", "feel"), ("pull", "pool"), ("cat", "cut"), ("man", "men"),
    ("hat", "hot"), ("pen", "pan"), ("bag", "beg"), ("cap", "cup"), ("not", "nut"),
    ("fit", "feet"), ("slip", "sleep"), ("look", "luke"), ("sad", "said"), ("dog", "dug"),
]

# Words and sentences of the demo edition's first units.
UNIT_WORDS = [
    "hello", "teacher", "student", "goodbye", "colour", "yellow", "green", "orange", "purple",
    "brown", "seven", "eight", "number", "friend", "classmate", "school", "China", "English",
    "family", "father", "mother", "brother", "sister", "photo", "parent", "cousin", "schoolbag",
    "pencil", "ruler", "eraser", "dictionary", "notebook", "under", "banana", "bread", "noodles",
    "delicious", "hungry", "sweater", "basketball",
]
SENTENCES = [
    "Good morning, Ms. Lin!", "Hello! I'm Amy. What's your name?",
    "Hi, Amy! My name is Lin Tao.", "Good afternoon, Dave! How are you?",
    "I'm fine, thank you.", "What colour is the kite?", "It's red and yellow.",
    "What colour is the sky?", "My bike is black.", "My schoolbag is purple.",
    "How many birds can you see?", "I can see seven birds.",
    "How many apples are on the plate?", "There are three apples.",
    "What's your phone number, Amy?", "Please say your name and where you are from.",
    "I'm from Beijing, China.", "Lin Tao, are you in Class Two?",
    "This is my family photo.", "Where is my pencil box?",
]
SAME_TAKES = 3
OTHER_TAKES = 3


def speak(text, path, voice, speed, pitch):
    subprocess.run(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-w", path,
                    "--", text], check=True)


def read_mono(path):
    with wave.open(path, "rb") as f:
        rate = f.getframerate()
        channels = f.getnchannels()
        data = array.array("h", f.readframes(f.getnframes()))
    if channels > 1:
        data = array.array("h", [sum(data[i:i + channels]) // channels
                                 for i in range(0, len(data), channels)])
    return rate, [s / 32768.0 for s in data]


def write_mono(path, rate, samples):
    data = array.array("h", [max(-32768, min(32767, int(round(s * 32767)))) for s in samples])
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(rate)
        f.writeframes(data.tobytes())


def as_recorded(clean, out, rng):
    """The take as a cheap headset in a room records it."""
    room = out + ".room.wav"
    subprocess.run(["sox", clean, "-r", "16000", room, "pad", "0.5", "0.5",
                    "sinc", "300-3400", "reverb", "40", "50", "60", "channels", "1"], check=True)
    rate, samples = read_mono(room)
    os.remove(room)
    peak = max(1e-6, max(abs(s) for s in samples))
    samples = [s / peak * 0.5 for s in samples]
    # Speech power: the mean power of the 25 ms blocks within 30 dB of the loudest.
    block = rate // 40
    powers = [sum(s * s for s in samples[i:i + block]) / block
              for i in range(0, len(samples) - block, block)]
    loudest = max(powers)
    speech = [p for p in powers if p > loudest * 1e-3]
    power = sum(speech) / len(speech)
    noise = math.sqrt(power / 10 ** (20 / 10))
    dc = 0.02
    gain = 1.8  # the loudest parts clip
    samples = [max(-1.0, min(1.0, (s + rng.gauss(0, noise)) * gain + dc)) for s in samples]
    write_mono(out, rate, samples)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-pairs.py OUTDIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rng = random.Random(SEED)
    texts = UNIT_WORDS + [w for pair in MINIMAL_PAIRS for w in pair]
    partner = {}
    for a, b in MINIMAL_PAIRS:
        partner[a] = b
        partner[b] = a
    names = {}

    def name_of(text):
        if text not in names:
            names[text] = "t%03d" % len(names)
        return names[text]

    models = {}
    for text in texts + SENTENCES:
        path = os.path.join(out, name_of(text) + "-model.wav")
        if not os.path.exists(path):
            speak(text, path, MODEL_VOICE, MODEL_SPEED, 50)
        models[text] = path

    take_count = [0]

    def take(text):
        take_count[0] += 1
        base = os.path.join(out, "%s-take%04d" % (name_of(text), take_count[0]))
        clean = base + "-clean.wav"
        recorded = base + "-recorded.wav"
        voice = rng.choice(TAKE_VOICES)
        speed = int(MODEL_SPEED * rng.uniform(0.75, 1.25))
        pitch = rng.randint(25, 75)
        if not os.path.exists(recorded):
            speak(text, clean, voice, speed, pitch)
            as_recorded(clean, recorded, rng)
        return {"clean": clean, "recorded": recorded}

    rows = []

    def pair(model_text, take_text, kind):
        paths = take(take_text)
        for condition in ("clean", "recorded"):
            rows.append((models[model_text], paths[condition], kind, condition))

    for text in texts + SENTENCES:
        for _ in range(SAME_TAKES):
            pair(text, text, "same")
        if text in partner:
            for _ in range(2):
                pair(text, partner[text], "minimal")
        pool = SENTENCES if text in SENTENCES else UNIT_WORDS
        others = [t for t in pool if t != text and t != partner.get(text)]
        for other in rng.sample(others, OTHER_TAKES):
            pair(text, other, "other")

    with open(os.path.join(out, "pairs.tsv"), "w") as f:
        for row in rows:
            f.write("\t".join(row) + "\n")
    print("%d pairs in %s" % (len(rows), os.path.join(out, "pairs.tsv")))


if __name__ == "__main__":
    main()
