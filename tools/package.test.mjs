// The Debian package that `make package` builds, read as apt and the desktop
// will read it: its fields, its files and what each file says.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { gunzipSync } from "node:zlib";

const ROOT = join(fileURLToPath(new URL(".", import.meta.url)), "..");
// The one version, which the package, its changelog and its AppStream releases follow.
const VERSION = /^project\(velmora VERSION ([0-9.]+)/m.exec(readFileSync(join(ROOT, "host", "CMakeLists.txt"), "utf8"))[1];
const DEB = process.env.VELMORA_DEB ?? join(ROOT, "build", `velmora_${VERSION}_amd64.deb`);
const ID = "com.velmora.app";

const ICONS = { "32x32": 32, "128x128": 128, "256x256": 256 };
const FILES = [
  "/usr/bin/velmora",
  `/usr/share/applications/${ID}.desktop`,
  `/usr/share/metainfo/${ID}.metainfo.xml`,
  ...Object.keys(ICONS).map((size) => `/usr/share/icons/hicolor/${size}/apps/${ID}.png`),
  "/usr/share/doc/velmora/copyright",
  "/usr/share/doc/velmora/changelog.gz",
];

/** The control fields of the package, by name (continued lines joined). */
function controlFields(deb) {
  const fields = {};
  let last;
  for (const line of execFileSync("dpkg-deb", ["-f", deb], { encoding: "utf8" }).split("\n")) {
    if (/^\s/.test(line) && last) fields[last] += "\n" + line;
    else if (line.includes(":")) {
      last = line.slice(0, line.indexOf(":"));
      fields[last] = line.slice(line.indexOf(":") + 1).trim();
    }
  }
  return fields;
}

/** The package's entries as dpkg-deb -c lists them: {mode, owner, path}. */
function entries(deb) {
  return execFileSync("dpkg-deb", ["-c", deb], { encoding: "utf8" })
    .split("\n")
    .filter(Boolean)
    .map((line) => {
      const [mode, owner, , , , ...rest] = line.split(/\s+/);
      return { mode, owner, path: rest.join(" ").replace(/^\.\//, "/").replace(/\/$/, "") };
    });
}

/** The keys of a desktop entry's main group. */
function desktopKeys(text) {
  const keys = {};
  for (const line of text.split("\n")) {
    const m = /^([A-Za-z0-9-]+(?:\[[^\]]+\])?)=(.*)$/.exec(line);
    if (m) keys[m[1]] = m[2];
  }
  return keys;
}

/** The names of an ELF file's sections. */
function sectionNames(elf) {
  const offset = Number(elf.readBigUInt64LE(0x28));
  const size = elf.readUInt16LE(0x3a);
  const count = elf.readUInt16LE(0x3c);
  const header = (i) => offset + i * size;
  const names = Number(elf.readBigUInt64LE(header(elf.readUInt16LE(0x3e)) + 0x18));
  return Array.from({ length: count }, (_, i) => {
    const start = names + elf.readUInt32LE(header(i));
    return elf.toString("latin1", start, elf.indexOf(0, start));
  });
}

/** A PNG's width and height, from its header. */
const pngSize = (png) => [png.readUInt32BE(16), png.readUInt32BE(20)];

describe("the Debian package", () => {
  let unpacked;
  before(() => {
    unpacked = mkdtempSync(join(tmpdir(), "velmora-deb-"));
    execFileSync("dpkg-deb", ["-x", DEB, unpacked]);
  });
  after(() => rmSync(unpacked, { recursive: true, force: true }));
  const file = (path) => readFileSync(join(unpacked, path));

  test("names itself, and depends on the runtime libraries the program links, and on nothing to build with", () => {
    const fields = controlFields(DEB);
    assert.equal(fields.Package, "velmora");
    assert.equal(fields.Version, VERSION);
    assert.equal(fields.Architecture, "amd64");
    assert.match(fields.Maintainer, /^[^<>]+ <[^@\s]+@[^>\s]+>$/);
    assert.match(fields.Description, /^[^\n]{10,79}\n .+/s);
    const depends = fields.Depends.split(",").map((d) => d.trim().split(/[\s(]/)[0]);
    for (const library of ["libc6", "libgtk-3-0", "libwebkit2gtk-4.1-0", "libsqlite3-0", "libargon2-1"]) {
      assert.ok(depends.includes(library), `${library} in Depends: ${fields.Depends}`);
    }
    const building = depends.filter((d) => /-dev$|^(gcc|g\+\+|cpp|cmake|make|nodejs|npm|build-essential)(-\d+)?$/.test(d));
    assert.deepEqual(building, []);
  });

  test("holds the program, its menu entry, icons, description and Debian's documents, owned by root, and nothing else", () => {
    const all = entries(DEB);
    const files = all.filter((e) => !e.mode.startsWith("d")).map((e) => e.path).sort();
    assert.deepEqual(files, [...FILES].sort());
    for (const { mode, owner, path } of all) {
      assert.equal(owner, "root/root", path);
      const expected = mode.startsWith("d") || path === "/usr/bin/velmora" ? /^.rwxr-xr-x$/ : /^-rw-r--r--$/;
      assert.match(mode, expected, path);
    }
  });

  test("carries a stripped program", () => {
    const sections = sectionNames(file("usr/bin/velmora"));
    assert.ok(sections.includes(".text"), sections.join(" "));
    assert.deepEqual(sections.filter((s) => s === ".symtab" || s.startsWith(".debug")), []);
  });

  test("has a menu entry that the desktop accepts, which starts the program and names its window's class", () => {
    const path = join(unpacked, `usr/share/applications/${ID}.desktop`);
    const run = spawnSync("desktop-file-validate", [path], { encoding: "utf8" });
    assert.equal(run.status, 0, run.stdout + run.stderr);
    const keys = desktopKeys(readFileSync(path, "utf8"));
    assert.deepEqual(
      {
        Name: keys.Name,
        "Comment[fr]": keys["Comment[fr]"],
        Exec: keys.Exec,
        Icon: keys.Icon,
        Categories: keys.Categories,
        Terminal: keys.Terminal,
        StartupWMClass: keys.StartupWMClass,
      },
      {
        Name: "Velmora",
        "Comment[fr]": "Dossiers patients, ordonnances et certificats du cabinet",
        Exec: "velmora",
        Icon: ID,
        Categories: "Office;MedicalSoftware;",
        Terminal: "false",
        StartupWMClass: ID,
      },
    );
    assert.match(keys.Comment, /^[\x20-\x7e]+$/, "an English comment beside the French one");
  });

  test("has icons of the sizes their folders name", () => {
    for (const [size, pixels] of Object.entries(ICONS)) {
      assert.deepEqual(pngSize(file(`usr/share/icons/hicolor/${size}/apps/${ID}.png`)), [pixels, pixels], size);
    }
  });

  test("has AppStream metadata that validates, in French and English, launched by the menu entry", () => {
    const path = join(unpacked, `usr/share/metainfo/${ID}.metainfo.xml`);
    const run = spawnSync("appstreamcli", ["validate", "--no-net", path], { encoding: "utf8" });
    assert.equal(run.status, 0, run.stdout + run.stderr);
    const xml = readFileSync(path, "utf8");
    assert.match(xml, new RegExp(`<id>${ID.replaceAll(".", "\\.")}</id>`));
    assert.match(xml, new RegExp(`<launchable type="desktop-id">${ID.replaceAll(".", "\\.")}\\.desktop</launchable>`));
    assert.match(xml, /<summary>[^<]+<\/summary>/);
    assert.match(xml, /<summary xml:lang="fr">Dossiers patients, ordonnances et certificats du cabinet<\/summary>/);
    assert.match(xml, /<p>[^<]+<\/p>/);
    assert.match(xml, /<p xml:lang="fr">[^<]+<\/p>/);
    assert.match(xml, /<project_license>[^<]+<\/project_license>/);
    assert.equal(/<release version="([^"]+)"/.exec(xml)?.[1], VERSION, "the latest release");
  });

  test("has a machine-readable copyright file and a changelog of this version, compressed without a time stamp", () => {
    assert.match(file("usr/share/doc/velmora/copyright").toString("utf8"),
      /^Format: https:\/\/www\.debian\.org\/doc\/packaging-manuals\/copyright-format\/1\.0\/\n/);
    const changelog = file("usr/share/doc/velmora/changelog.gz");
    assert.equal(changelog.readUInt32LE(4), 0, "the gzip header's time");
    assert.equal(/^velmora \(([^)]+)\) /.exec(gunzipSync(changelog).toString("utf8"))?.[1], VERSION, "the changelog's latest entry");
  });

  test("draws no error from lintian", () => {
    const run = spawnSync("lintian", ["--tag-display-limit", "0", DEB], { encoding: "utf8" });
    const errors = run.stdout.split("\n").filter((line) => line.startsWith("E:"));
    assert.deepEqual(errors, [], run.stdout + run.stderr);
    assert.equal(run.status, 0, run.stdout + run.stderr);
  });
});
