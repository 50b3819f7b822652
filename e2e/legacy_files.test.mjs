// The files a practice finds when it looks for its old program's dump: one in
// the old Windows program's encoding, a table named in upper case, a timestamptz
// birth date, pg_dump's archives and a compressed dump. Each is read through
// the real dialog, or the dialog says what it is and what to do.
import assert from "node:assert/strict";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, describe, test } from "node:test";

import { startApp } from "./driver.mjs";
import { clickButton, commandValue, protectWithPin, rendered } from "./screen.mjs";

const TESTDATA = join(dirname(fileURLToPath(import.meta.url)), "../host/src/patient_import/testdata");
const RESTORE =
  " Restaurez ce dump dans une base PostgreSQL avec pg_restore, puis refaites-le avec pg_dump --column-inserts.";

describe("the legacy files the import dialog meets", () => {
  let app;
  before(async () => {
    // The practice's zone: a birth at midnight in Paris, dumped under UTC, is the evening before.
    app = await startApp({ env: { TZ: "Europe/Paris" } });
    await rendered(app);
    await protectWithPin(app, "482915");
    await clickButton(app, "Patients", ".sidebar button");
  });
  after(async () => {
    await app?.quit();
  });

  async function openDialog() {
    await clickButton(app, "Importer un dump SQL", ".page-header-actions button");
    await app.waitForText("Importer des patients depuis un dump SQL");
  }

  async function pick(name) {
    await (await app.find("input[data-testid=dump-file]")).type(join(TESTDATA, name));
  }

  async function importShown(name) {
    await openDialog();
    await pick(name);
    await app.waitForElement(".import-stats");
    await clickButton(app, "Importer les patients", ".modal button");
    await app.waitForText("Import terminé");
  }

  async function closeDialog() {
    await clickButton(app, "Fermer", ".modal button");
  }

  async function names(query) {
    const listed = await commandValue(app, "list_patients", { query });
    return listed.items.map((p) => [p.firstName, p.lastName, p.birthDate]);
  }

  test("a SQL_ASCII dump of Windows-1252 text is read as such, and the preview and the result say so", async () => {
    const note = "Le dump n'indique pas d'encodage : il a été lu en Windows-1252.";
    await openDialog();
    await pick("e2_pat_sql_ascii.sql");
    await app.waitForElement(".import-sync-notes");
    assert.ok((await app.bodyText()).includes(note));
    if (process.env.VELMORA_SCREENSHOTS) await app.screenshot(join(process.env.VELMORA_SCREENSHOTS, "encoding-note-preview.png"));
    await clickButton(app, "Importer les patients", ".modal button");
    await app.waitForText("Import terminé");
    assert.ok((await app.bodyText()).includes(note));
    await closeDialog();
    assert.deepEqual(await names("Œuvray"), [["François", "Œuvray", "1980-02-02"]]);
  });

  test("a table created as \"E2_PAT\" and a timestamptz birth date dumped under UTC are read", async () => {
    await importShown("e2_pat_upper_quoted.sql");
    await closeDialog();
    assert.deepEqual(await names("Bernard"), [["Luc", "Bernard", "1961-07-14"]]);
    await importShown("e2_pat_timestamptz_utc.sql");
    await closeDialog();
    assert.deepEqual(await names("Petit"), [["Anne", "Petit", null]]);
    const jeanne = await names("Jeanne");
    assert.ok(jeanne.some(([, , birth]) => birth === "1980-05-03"), JSON.stringify(jeanne));
  });

  test("an archive, a directory dump's toc.dat and a compressed dump are named, with what to do", async () => {
    const cases = [
      ["e2_pat_custom.dump", "Le fichier est une archive pg_dump au format personnalisé (-Fc), et non un dump SQL en texte." + RESTORE],
      [
        "directory_format/toc.dat",
        "Le fichier est le sommaire (toc.dat) d'un dump pg_dump au format répertoire (-Fd), et non un dump SQL en texte." + RESTORE,
      ],
      [
        "e2_pat_upper_quoted.sql.gz",
        "Le fichier est compressé (gzip). Décompressez-le (par exemple avec gunzip), puis choisissez le fichier .sql obtenu.",
      ],
    ];
    await openDialog();
    for (const [file, message] of cases) {
      await pick(file);
      await app.waitForText(message);
      const disabled = await app.execute(
        "return [...document.querySelectorAll('.modal button')].find((b) => b.textContent.includes('Importer les patients')).disabled;",
      );
      assert.equal(disabled, true, file);
    }
    await clickButton(app, "Annuler", ".modal button");
  });
});
