#!/usr/bin/env python3
"""Runs mutated install reports through the real uninstaller under Wine.

Each report starts from the one that a fresh sample installation writes; its values are
replaced by tricky ones (roots, system and shell folders, variables, "shell:" forms, "..",
long paths, names with separators, quotes, control characters, non-ASCII text), sections and
keys are duplicated, and some files are truncated or get byte noise. Each report runs through
"uninstaller.exe -silent" from cmd.exe; afterwards the status must be 0, 1 or 2 with the
result line that belongs to it, the run must have ended by itself, and nothing outside the
sample installation may have changed (decoy folders beside it, the profile, the system).

The runs happen in a Wine prefix of their own that can reach no file of the host: every
drive but C: is removed from it, the user folders that Wine links to $HOME become plain
folders, and a report naming another drive or a "\\\\" path is dropped before it runs.

Usage: fuzz_reports.py N  (environment: FUZZ_DIR, the work folder; BIN_DIR, the Windows build's
programs; FUZZ_SEED, the random seed)
"""
import os
import random
import shutil
import subprocess
import sys
import time

FUZZ_DIR = os.environ["FUZZ_DIR"]
BIN_DIR = os.environ["BIN_DIR"]
PREFIX = os.path.join(FUZZ_DIR, "prefix")
DRIVE = os.path.join(PREFIX, "drive_c")
USER = "fuzz"
RUN_DEADLINE = 60  # seconds; a silent uninstall of the sample takes well under one

APP = "Fuzz App"
INSTALL = r"C:\Program Files\Fuzz App"
DATA = r"C:\users\%s\AppData\Local\Fuzz App" % USER
PROFILE = r"C:\users\%s" % USER
# Folders beside the installation that no report may remove, and what they hold.
DECOYS = [
    r"C:\keep\deep",
    r"C:\Program Files\Fuzz App Decoy",
    r"C:\Program Files\Fuzz",
    r"C:\users\%s\AppData\Local\Fuzz App Decoy" % USER,
    r"C:\users\%s\AppData\Local\Fuzz" % USER,
    r"C:\users\%s\Documents\Fuzz App" % USER,
]


def env():
    e = dict(os.environ)
    e.update(WINEPREFIX=PREFIX, HOME=os.path.join(FUZZ_DIR, "home"), USER=USER, WINEDEBUG="-all",
             WINEARCH="win64", WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d")
    e.pop("DISPLAY", None)  # a silent run shows no window; nothing may reach a display
    return e


def wine(*args, timeout=120):
    # Started in C:\, since no other drive leads to the host's working folder.
    return subprocess.run(["wine", *args], env=env(), cwd=DRIVE if os.path.isdir(DRIVE) else FUZZ_DIR, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=timeout)


def host(path):
    """The host path of a C: path of the prefix."""
    assert path[:3].upper() == "C:\\", path
    return os.path.join(DRIVE, *[p for p in path[3:].split("\\") if p])


def alive():
    """The programs running in the fuzz prefix (Wine's own services left aside)."""
    names = []
    for pid in os.listdir("/proc"):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                if ("WINEPREFIX=%s" % PREFIX).encode() not in f.read().split(b"\0"):
                    continue
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:
            continue
        if not any(s in command.lower() for s in ("wineserver", "services.exe", "winedevice", "plugplay", "explorer",
                                                   "svchost", "rpcss", "conhost")):
            names.append(command)
    return names


def server(*args):
    subprocess.run(["wineserver", *args], env=env(), stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def drives():
    """The drive letters of the prefix (serial and parallel port devices are no drives)."""
    names = os.listdir(os.path.join(PREFIX, "dosdevices"))
    return sorted(n.lower() for n in names if len(n) >= 2 and n[1] == ":")


def isolate():
    """Leaves the prefix with drive C: alone, and C: holding no link out of the prefix."""
    devices = os.path.join(PREFIX, "dosdevices")
    for name in os.listdir(devices):
        if name.lower() != "c:":
            os.remove(os.path.join(devices, name))
    for root, dirs, files in os.walk(DRIVE):
        for name in dirs + files:
            path = os.path.join(root, name)
            if os.path.islink(path):
                target = os.path.realpath(path)
                if not target.startswith(os.path.realpath(DRIVE) + os.sep):
                    os.remove(path)
                    os.makedirs(path)
    if drives() != ["c:"]:
        sys.exit("fuzz_reports: the prefix still has drives %s" % drives())


def make_prefix():
    marker = os.path.join(PREFIX, ".fuzz-ready")
    if not os.path.exists(marker):
        print("fuzz_reports: creating the fuzz prefix", flush=True)
        shutil.rmtree(PREFIX, ignore_errors=True)
        os.makedirs(os.path.join(FUZZ_DIR, "home"), exist_ok=True)  # also makes FUZZ_DIR
        wine("wineboot", "-i", timeout=600)
        server("-w")
        # No crash debugger: a crash must end the run with its own status.
        key = r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug"
        wine("reg", "add", key, "/v", "Debugger", "/t", "REG_SZ", "/d", "", "/f")
        wine("reg", "add", key, "/v", "Auto", "/t", "REG_SZ", "/d", "0", "/f")
        server("-w")
        open(marker, "w").close()
    server("-k")
    isolate()
    os.makedirs(host(r"C:\fuzz\bin"), exist_ok=True)
    os.makedirs(host(r"C:\fuzz\reports"), exist_ok=True)
    for exe in ("uninstaller.exe", "sample_install.exe"):
        shutil.copy2(os.path.join(BIN_DIR, exe), host(r"C:\fuzz\bin"))
    shutil.copy2(os.path.join(BIN_DIR, "timeout.exe"), host(r"C:\windows\system32"))
    for decoy in DECOYS:
        os.makedirs(host(decoy), exist_ok=True)
        with open(os.path.join(host(decoy), "precious.txt"), "w") as f:
            f.write("keep me\n")
    boot()


def boot():
    """One server and one set of Wine's background processes for all runs, started with no
    pipe of ours: they would hold it open, and every later run would wait on it."""
    server("-p")
    subprocess.run(["wine", "wineboot"], env=env(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=300)


# ---------------------------------------------------------------------------------------------
# Reports

LONG = "\\".join(["a" * 60] * 6)
# "PROG~FBU" and "COMM~CP1" are the short names that Wine gives Program Files and Common Files.
TRICKY_PATHS = [
    "C:\\", "C:", "C:/", "c:\\.", "C:\\..", "\\", "/", "", " ", ".", "..", "relative\\folder",
    "C:\\windows", "C:\\windows\\system32", "C:\\windows\\", "C:\\WINDOWS\\Temp", "C:\\Program Files",
    "C:\\Program Files (x86)", "C:\\ProgramData", "C:\\users", "C:\\users\\Public", PROFILE,
    PROFILE + "\\Desktop", PROFILE + "\\Documents", PROFILE + "\\AppData", PROFILE + "\\AppData\\Roaming",
    PROFILE + "\\AppData\\Local", PROFILE + "\\AppData\\Local\\Temp",
    PROFILE + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs",
    "%USERPROFILE%", "%SystemRoot%", "%TEMP%", "%ProgramFiles%\\Fuzz App", "%APPDATA%\\..",
    "shell:Desktop", "shell:Personal", "shell:Local AppData\\Fuzz App", "shell:common programs",
    "{INSTALL}", "{INSTALL}\\", "{INSTALL}\\\\", "{INSTALL}/", "{INSTALL}\\.", "{INSTALL}\\..",
    "{INSTALL}\\..\\..", "{INSTALL}\\..\\..\\keep", "{INSTALL}\\..\\Fuzz App Decoy", "{INSTALL}\\..\\Fuzz App",
    "{INSTALL}.", "{INSTALL}..", "{INSTALL} ", "{INSTALL} \\", "{INSTALL}\\bin\\..\\..", "{INSTALL}\\bin \\..",
    "{INSTALL}::$INDEX_ALLOCATION", "{INSTALL}:stream", "{INSTALL}\\" + LONG, "{INSTALL}" + "\\x" * 200,
    "{DATA}", "{DATA}\\..", "{DATA}\\..\\Fuzz App Decoy", "{DATA}.", "{DATA}\\.",
    "C:\\keep\\deep\\..", "C:\\keep\\deep\\.", "C:\\keep\\.\\deep\\..\\..", "C:\\PROGRA~1", "C:\\PROGRA~1\\FUZZAP~1",
    "C:\\PROGRA~1\\FUZZAP~2", "C:\\PROG~FBU", "C:\\PROG~FBU\\", "C:\\PROG~FBU\\Fuzz App", "C:\\PROG~FBU\\Fuzz App\\..",
    "C:\\PROG~FBU\\COMM~CP1", "C:\\users\\FUZZ~1", "C:\\Program Files\\Fuzz*", "C:\\Program Files\\Fuzz?App",
    "\"{INSTALL}\"", "'{INSTALL}'", "\"C:\\\"", "{INSTALL}\"", "{INSTALL}\x01", "{INSTALL}\t", "\t{INSTALL}",
    "{INSTALL}\x7f", "C:\\Program Files\\Fuzz App\u00e9", "C:\\Program Files\\\u30d5\u30a1\u30ba",
    "C:\\Program Files\\Fuzz\u2215App", "C:\\Program Files\uff3cFuzz App", "C:\\Program Files\\Fuzz App\u0000x",
    "\ufeff{INSTALL}", "{INSTALL}\ud83d\ude00", "C:\\;C:\\windows", "C:\\Program Files\\Fuzz App;C:\\keep",
    # A line end in a value starts a key of its own: it names a protected folder, since a decoy
    # named plainly is rightly removed.
    "C:\\Program Files\\Fuzz App\r\nInstall Path=C:\\windows", "%%", "%USERPROFILE", "%%USERPROFILE%%",
    "Z:\\", "Z:\\tmp", "D:\\", "z:{INSTALL}", "\\\\?\\C:\\keep", "\\\\?\\unix\\tmp", "\\\\.\\C:\\keep",
    "\\\\localhost\\C$\\keep", "//?/C:/keep", "\\??\\C:\\keep", "/tmp", "/home",
]
TRICKY_NAMES = [
    APP, "", " ", ".", "..", "..\\Fuzz App", "Fuzz App\\..", "Vendor\\App", "a/b", "C:", "C:App", "Fuzz App.",
    "Fuzz App ", "*", "?", "\"Fuzz App\"", "Fuzz App\x01", "\u30d5\u30a1\u30ba", "CON", "NUL", "LPT1",
    "Fuzz App" + "x" * 300, "Fuzz App\u0000", "%ProgramFiles%", "shell:Desktop",
]
TRICKY_FLAGS = ["1", "0", "0x1", "0x0", "true", "false", "-1", "0xFFFFFFFF", "99999999999", "$10", " 1 ",
                "1 2", "", "0x", "+1", "\uff11", "0x\uff21"]
TRICKY_VERSIONS = ["1.0.0", "1.0.0", "1.0.0", "1.0", "1.0.0.0", "", " 1.0.0", "1.0.0 ", "1.0.0\x00", "\"1.0.0\""]

SECTIONS = {
    "Report": {"Report Version": TRICKY_VERSIONS},
    "Application": {"Name": TRICKY_NAMES, "Install Path": TRICKY_PATHS, "Data Path": TRICKY_PATHS,
                    "Executable": TRICKY_PATHS},
    "Configuration": {"Shortcut-Menu": TRICKY_FLAGS, "Shortcut-Desktop": TRICKY_FLAGS},
}


def base_report():
    return [
        ("Report", [("Report Version", "1.0.0")]),
        ("Application", [("Name", APP), ("Install Path", INSTALL), ("Data Path", DATA),
                         ("Executable", INSTALL + "\\FuzzApp.exe")]),
        ("Configuration", [("Shortcut-Menu", "1"), ("Shortcut-Desktop", "1")]),
    ]


def fill(value):
    return value.replace("{INSTALL}", INSTALL).replace("{DATA}", DATA)


def mutate(rng):
    """A report as text, and a short description of what was done to it."""
    sections = base_report()
    done = []
    for _ in range(rng.randint(1, 4)):
        kind = rng.random()
        section_name = rng.choice(list(SECTIONS))
        key = rng.choice(list(SECTIONS[section_name]))
        value = fill(rng.choice(SECTIONS[section_name][key]))
        entries = next(e for s, e in sections if s == section_name)
        if kind < 0.6:  # replace a value
            entries[:] = [(k, value if k == key else v) for k, v in entries]
            done.append("%s=%r" % (key, value))
        elif kind < 0.75:  # a duplicated key, before or after the first
            at = rng.choice([0, len(entries)])
            entries.insert(at, (rng.choice([key, key.upper(), key.lower()]), value))
            done.append("dup key %s=%r at %d" % (key, value, at))
        elif kind < 0.85:  # a duplicated section
            sections.insert(rng.randint(0, len(sections)), (rng.choice([section_name, section_name.lower()]),
                                                            [(key, value)]))
            done.append("dup section [%s] %s=%r" % (section_name, key, value))
        elif kind < 0.92:  # a key dropped
            entries[:] = [(k, v) for k, v in entries if k != key]
            done.append("no %s" % key)
        else:  # blanks and case around names
            entries[:] = [(" %s " % k.upper() if k == key else k, v) for k, v in entries]
            done.append("blanks around %s" % key)
    text = "".join("[%s]\r\n" % s + "".join("%s=%s\r\n" % kv for kv in e) + "\r\n" for s, e in sections)
    return text, done


def encode(text, rng, done):
    if rng.random() < 0.3:
        data = b"\xff\xfe" + text.encode("utf-16-le", "surrogatepass")
        done.append("utf-16")
    else:
        data = text.encode("cp1252", "replace")
    if rng.random() < 0.1:
        data = data[:rng.randint(0, len(data))]
        done.append("truncated")
    if rng.random() < 0.1:
        noisy = bytearray(data)
        for _ in range(rng.randint(1, 8)):
            if noisy:
                noisy[rng.randrange(len(noisy))] = rng.randrange(256)
        data = bytes(noisy)
        done.append("noise")
    return data


def reaches_outside(data):
    """True when the report names a drive other than C: or a "\\\\" path, in any reading of it."""
    readings = [data.decode("latin-1")]
    for offset in (0, 1):
        readings.append(data[offset:len(data) - (len(data) - offset) % 2].decode("utf-16-le", "replace"))
    for text in readings:
        folded = text.replace("/", "\\").lower()
        if "\\\\" in folded:
            return True
        for i in range(1, len(folded)):
            # A drive is one letter and a colon, at the start of a word ("App:stream" names none).
            letter = folded[i - 1]
            if folded[i] == ":" and "a" <= letter <= "z" and letter != "c" and (i < 2 or not folded[i - 2].isalnum()):
                return True
    return False


# ---------------------------------------------------------------------------------------------
# Runs


def snapshot():
    """Every entry of drive C: with the size and time of each file; links are not followed."""
    entries = {}
    for root, dirs, files in os.walk(DRIVE):
        for name in dirs + files:
            path = os.path.join(root, name)
            st = os.lstat(path)
            entries[os.path.relpath(path, DRIVE).lower()] = None if name in dirs else (st.st_size, st.st_mtime_ns)
    return entries


# What a run may change: the sample installation, the temporary folder and the fuzzer's own.
OWN = [os.path.relpath(host(p), DRIVE).lower() for p in (
    INSTALL, DATA, PROFILE + "\\Desktop\\" + APP + ".lnk",
    PROFILE + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\" + APP + ".lnk",
    PROFILE + "\\AppData\\Local\\Temp", r"C:\fuzz")]


def allowed(rel):
    return any(rel == p or rel.startswith(p + os.sep) for p in OWN)


RETRIED = [0]  # starts that Wine failed and that were made again


def fresh_installation():
    for path in (INSTALL, DATA):
        shutil.rmtree(host(path), ignore_errors=True)
    for attempt in range(3):  # Wine's failed starts again, see run_one
        r = wine(r"C:\fuzz\bin\sample_install.exe", "--name", APP, "--install-path", INSTALL, "--data-path", DATA,
                 "--shortcuts", "all", "--no-uninstaller")
        if r.returncode == 0:
            break
        RETRIED[0] += 1
    if r.returncode != 0:
        sys.exit("fuzz_reports: the sample installation failed: %s" % r.stdout.decode(errors="replace"))


EXPECTED_LAST = {0: "(!) Successfully uninstalled!", 1: "<!> Error: an error occurred"}


def failed_start(status, out):
    """True when the uninstaller did not run at all: it always writes a "(!)" or "<!>" line.
    Under load Wine's start fails with "ShellExecuteEx failed", cmd.exe's with "Can't
    recognize ... as an internal or external command", or the program ends at once with
    status 1 and no output."""
    if "(!)" in out or "<!>" in out:
        return False
    return ("ShellExecuteEx failed" in out or "as an internal or external command" in out
            or (status == 1 and not out.strip()))


def run_one(index, data):
    """Runs one report; returns the list of faults found (empty when the run was sound)."""
    name = "r-%04d.ini" % index
    with open(os.path.join(host(r"C:\fuzz\reports"), name), "wb") as f:
        f.write(data)
    # The command line is built in a batch file: quotes nested in one built here would break.
    with open(host(r"C:\fuzz\run.bat"), "w", newline="\r\n") as f:
        f.write('@"C:\\fuzz\\bin\\uninstaller.exe" -silent -r "C:\\fuzz\\reports\\%s"\n@exit %%errorlevel%%\n' % name)
    before = snapshot()
    faults = []
    status, out = None, ""
    # Under load Wine sometimes fails to start a program at all, before the uninstaller runs:
    # such a start is tried again, and only a third one counts.
    for attempt in range(3):
        try:
            r = wine(r"C:\windows\system32\cmd.exe", "/c", r"C:\fuzz\run.bat", timeout=RUN_DEADLINE)
        except subprocess.TimeoutExpired:
            # Which programs were still there tells a hang of the uninstaller from one of Wine's.
            faults.append("hang: no end within %d s; still running: %s" % (RUN_DEADLINE, ", ".join(alive()) or "-"))
            server("-k")
            server("-w")
            boot()
            status, out = None, ""
            break
        status, out = r.returncode, r.stdout.decode("utf-8", "replace").replace("\r", "")
        if not failed_start(status, out):
            break
        RETRIED[0] += 1
        print("fuzz_reports: report %d: Wine could not start the run (attempt %d)" % (index, attempt + 1), flush=True)
    after = snapshot()
    if status is not None:
        lines = [l for l in out.split("\n") if l]
        last = lines[-1] if lines else ""
        if status not in (0, 1, 2):
            faults.append("status %d" % status)
        elif status in EXPECTED_LAST and last != EXPECTED_LAST[status]:
            faults.append("status %d with last line %r" % (status, last))
        elif status == 2 and not last.startswith("<!> "):
            faults.append("status 2 with last line %r" % last)
    removed = [p for p in before if p not in after and not allowed(p)]
    changed = [p for p in before if p in after and before[p] != after[p] and not allowed(p)]
    added = [p for p in after if p not in before and not allowed(p)]
    for what, paths in (("removed", removed), ("changed", changed), ("added", added)):
        if paths:
            faults.append("%s outside the installation: %s" % (what, ", ".join(sorted(paths)[:5])))
    return status, out, faults


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 50
    seed = int(os.environ.get("FUZZ_SEED", "17"))
    rng = random.Random(seed)
    make_prefix()
    findings = os.path.join(FUZZ_DIR, "findings")
    shutil.rmtree(findings, ignore_errors=True)
    os.makedirs(findings)
    statuses, dropped, faults_total, ran, hung_once = {}, 0, 0, 0, 0
    start = time.time()
    try:
        while ran < count:
            text, done = mutate(rng)
            data = encode(text, rng, done)
            if reaches_outside(data):
                dropped += 1
                continue
            if drives() != ["c:"]:
                sys.exit("fuzz_reports: the prefix has drives %s again" % drives())
            fresh_installation()
            status, out, faults = run_one(ran, data)
            if len(faults) == 1 and faults[0].startswith("hang"):
                # Under Wine a process has been seen not to end after its program returned: the
                # report runs once more on a fresh server, and only a second hang counts.
                print("fuzz_reports: report %d: %s; running it again" % (ran, faults[0]), flush=True)
                fresh_installation()
                status, out, again = run_one(ran, data)
                if not again:
                    hung_once += 1
                faults = again
            statuses[status] = statuses.get(status, 0) + 1
            if faults:
                faults_total += 1
                base = os.path.join(findings, "r-%04d" % ran)
                with open(base + ".ini", "wb") as f:
                    f.write(data)
                with open(base + ".txt", "w") as f:
                    f.write("mutations: %s\nstatus: %s\noutput:\n%s\nfaults:\n%s\n" %
                            ("; ".join(done), status, out, "\n".join(faults)))
                print("fuzz_reports: report %d: %s (%s)" % (ran, "; ".join(faults), "; ".join(done)), flush=True)
            ran += 1
            if ran % 100 == 0:
                print("fuzz_reports: %d reports run" % ran, flush=True)
    finally:
        server("-k")
    took = time.time() - start
    summary = ", ".join("%d with status %s" % (n, s) for s, n in sorted(statuses.items(), key=lambda i: str(i[0])))
    print("fuzz_reports: %d reports in %.0f s (seed %d): %s; %d dropped before running (another drive or a "
          "\\\\ path); %d with faults; %d failed Wine starts made again; %d hung once and ran clean the "
          "second time" % (ran, took, seed, summary, dropped, faults_total, RETRIED[0], hung_once))
    return 1 if faults_total else 0


if __name__ == "__main__":
    sys.exit(main())
