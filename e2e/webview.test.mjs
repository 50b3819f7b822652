// The web view as an application's window rather than a browser: the page
// may load and send nothing beyond its own files (a script that got into it
// reaches no server), the engine's features the page does not use are off,
// the private scheme answers only GET (and POST to the command endpoint), a
// command's arguments have a ceiling, and every screen still works.
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { after, before, describe, test } from "node:test";

import { startApp } from "./driver.mjs";
import { clickButton, commandValue, protectWithPin, rendered } from "./screen.mjs";

// A 1 × 1 PNG, as the settings page stores a chosen logo.
const LOGO =
  "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

/** A local server that counts every request it gets, whatever it asks for. */
function startCountingServer() {
  const seen = [];
  const server = createServer((request, response) => {
    seen.push(`${request.method} ${request.url}`);
    const type = request.url.endsWith(".js") ? "text/javascript" : request.url.endsWith(".css") ? "text/css" : "text/plain";
    response.writeHead(200, { "Content-Type": type, "Access-Control-Allow-Origin": "*" });
    response.end(request.url.endsWith(".js") ? "window.velmoraRemoteRan = true;" : "");
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => resolve({ server, seen, base: `http://127.0.0.1:${server.address().port}` }));
  });
}

describe("the web view", () => {
  let app;
  let remote;
  before(async () => {
    remote = await startCountingServer();
    app = await startApp();
    await rendered(app);
    // A doctor with a logo, read by the page as it starts.
    const profile = await commandValue(app, "get_profile", {});
    await commandValue(app, "save_profile", { profile: { ...profile, doctorName: "Dr Karim Haddad", logo: LOGO } });
    await app.execute("location.reload()");
    await rendered(app);
    await protectWithPin(app, "482915");
    // Every refusal of the page's policy from now on, with what it refused.
    await app.execute(
      `window.velmoraViolations = [];
       document.addEventListener("securitypolicyviolation", (e) => {
         window.velmoraViolations.push(e.effectiveDirective + " " + e.blockedURI);
       });`,
    );
  });
  after(async () => {
    await app?.quit();
    remote?.server.close();
  });

  test("loads no script, sends nothing and shows no image from outside its own files", async () => {
    const base = remote.base;
    const tried = await app.evaluate(
      `return (async (base) => {
       const outcomes = {};
       const settle = (name, promise) => promise.then(() => (outcomes[name] = "reached"), () => (outcomes[name] = "refused"));
       const element = (name, make) => new Promise((resolve) => {
         const e = make();
         e.onload = () => resolve("reached");
         e.onerror = () => resolve("refused");
         document.head.appendChild(e);
       }).then((o) => (outcomes[name] = o));
       await Promise.all([
         element("script", () => Object.assign(document.createElement("script"), { src: base + "/r.js" })),
         element("image", () => Object.assign(document.createElement("img"), { src: base + "/i.png" })),
         element("style sheet", () => Object.assign(document.createElement("link"), { rel: "stylesheet", href: base + "/s.css" })),
         settle("fetch", fetch(base + "/f", { method: "POST", body: "record", mode: "no-cors" })),
         settle("XHR", new Promise((resolve, reject) => {
           const xhr = new XMLHttpRequest();
           xhr.open("POST", base + "/x");
           xhr.onload = resolve;
           xhr.onerror = reject;
           try { xhr.send("record"); } catch (e) { reject(e); }
         })),
       ]);
       // A beacon is queued whatever becomes of it: the server tells.
       try { navigator.sendBeacon(base + "/b", "record"); } catch {}
       await new Promise((resolve) => setTimeout(resolve, 500));
       outcomes.ran = window.velmoraRemoteRan === true;
       return outcomes;
      })(arguments[0]);`,
      base,
    );
    assert.equal(tried.ok, true, tried.error);
    assert.deepEqual(tried.value, {
      script: "refused",
      image: "refused",
      "style sheet": "refused",
      fetch: "refused",
      XHR: "refused",
      ran: false,
    });
    assert.deepEqual(remote.seen, [], "the local server was reached");
    const refused = await app.execute("return window.velmoraViolations.splice(0)");
    assert.ok(refused.some((v) => v.startsWith("script-src")), `no script refusal in ${refused}`);
    assert.ok(refused.some((v) => v.startsWith("connect-src")), `no connect refusal in ${refused}`);
    assert.ok(refused.some((v) => v.startsWith("img-src")), `no image refusal in ${refused}`);
  });

  test("every screen still works under the policy: styles, fonts, the logo, the previews", async () => {
    const screens = [
      ["Tableau de bord", null],
      ["Ordonnances", "Nouvelle ordonnance"],
      ["Certificats", "Nouveau certificat"],
      ["Patients", null],
      ["Médicaments", null],
      ["Paramètres", null],
    ];
    for (const [screen, editor] of screens) {
      await clickButton(app, screen, ".sidebar button");
      await app.waitFor(() => app.execute("return document.querySelector('.page-header, h1') !== null"), { what: `the ${screen} screen` });
      if (editor) {
        await clickButton(app, editor);
        await app.waitForElement(".preview-canvas .sheet");
        // The sheet shows the logo, a data: image, and the preview's zoom.
        await app.waitFor(() => app.execute("const img = document.querySelector('.sheet .sheet-logo'); return !!img && img.complete && img.naturalWidth > 0;"), {
          what: `the logo on the ${editor} preview`,
        });
      }
    }
    await app.execute("return document.fonts.ready.then(() => true)");
    const looks = await app.execute(
      `return {
         font: document.fonts.check('16px "Inter Variable"') && [...document.fonts].some((f) => f.status === "loaded"),
         styled: getComputedStyle(document.querySelector(".sidebar")).display !== "inline",
       };`,
    );
    assert.deepEqual(looks, { font: true, styled: true });
    assert.deepEqual(await app.execute("return window.velmoraViolations"), [], "the policy refused something of the page's own");
  });

  test("the page is served with the policy, and only GET (or POST to the endpoint) is answered", async () => {
    const answers = await app.evaluate(
      `return (async () => {
       const out = {};
       const page = await fetch("/index.html");
       out.policy = page.headers.get("Content-Security-Policy");
       for (const [method, path] of [["PUT", "/index.html"], ["DELETE", "/assets/x.js"], ["POST", "/index.html"], ["PATCH", "/__invoke/get_stats"], ["PUT", "/__invoke/get_stats"], ["OPTIONS", "/"]]) {
         const r = await fetch(path, { method, body: method === "OPTIONS" ? undefined : "{}" });
         out[method + " " + path] = r.status + " " + JSON.stringify(await r.text());
       }
       return out;
      })();`,
    );
    assert.equal(answers.ok, true, answers.error);
    const { policy, ...statuses } = answers.value;
    assert.match(policy ?? "", /default-src 'self'/);
    assert.match(policy, /script-src 'self';/);
    assert.match(policy, /connect-src 'self';/);
    for (const [request, status] of Object.entries(statuses)) assert.equal(status, '405 ""', request);
  });

  test("the engine's features the page does not use are off, and every permission is refused", async () => {
    const found = await app.evaluate(
      `return (async () => {
       const out = {};
       const canvas = () => document.createElement("canvas");
       out.webgl = !!canvas().getContext("webgl");
       out.webgl2 = !!canvas().getContext("webgl2");
       try { window.localStorage.setItem("k", "v"); out.localStorage = window.localStorage.getItem("k") === "v"; } catch { out.localStorage = false; }
       out.indexedDB = await new Promise((resolve) => {
         try {
           const open = window.indexedDB.open("velmora-probe");
           open.onsuccess = () => resolve(true);
           open.onerror = () => resolve(false);
         } catch { resolve(false); }
       });
       try { out.audio = typeof new (window.AudioContext || window.webkitAudioContext)().createGain === "function"; } catch { out.audio = false; }
       out.video = typeof document.createElement("video").canPlayType === "function";
       out.mediaDevices = !!navigator.mediaDevices && typeof navigator.mediaDevices.getUserMedia === "function";
       out.peer = typeof window.RTCPeerConnection === "function";
       out.fullscreen = document.fullscreenEnabled === true || document.webkitFullscreenEnabled === true;
       out.geolocation = await new Promise((resolve) => {
         if (!navigator.geolocation) return resolve("absent");
         navigator.geolocation.getCurrentPosition(() => resolve("granted"), (e) => resolve(e.code === e.PERMISSION_DENIED ? "denied" : "failed " + e.code));
       });
       out.notifications = typeof Notification === "function" ? await Notification.requestPermission() : "absent";
       return out;
      })();`,
    );
    assert.equal(found.ok, true, found.error);
    assert.deepEqual(found.value, {
      webgl: false,
      webgl2: false,
      localStorage: false,
      indexedDB: false,
      audio: false,
      video: false,
      mediaDevices: false,
      peer: false,
      fullscreen: false,
      geolocation: "denied",
      notifications: "denied",
    });
  });

  test("arguments past 16 MiB are refused before they run; a large record still goes through", async () => {
    const MiB = 1 << 20;
    const refused = await app.invoke("list_patients", { query: "x".repeat(17 * MiB) });
    assert.deepEqual(refused, { ok: false, error: "request refused: the arguments are larger than 16 MiB" });
    const taken = await app.invoke("list_patients", { query: "x".repeat(15 * MiB) });
    assert.equal(taken.ok, true, taken.error);
    assert.equal(taken.value.total, 0);
    // The window goes on answering after a refusal.
    assert.equal((await app.invoke("get_stats", {})).ok, true);
  });
});
