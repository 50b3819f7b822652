import { describe, expect, it, vi } from "vitest";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { DialogLeaveContext } from "./dialogLeave";
import { Modal } from "./Modal";

describe("Modal", () => {
  it("should close on a press that starts on the overlay, not on one that starts in the dialog", () => {
    const onClose = vi.fn();
    render(
      <Modal title="Titre" onClose={onClose}>
        contenu
      </Modal>,
    );
    fireEvent.mouseDown(screen.getByRole("dialog"));
    fireEvent.mouseUp(document.querySelector(".modal-overlay")!);
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(document.querySelector(".modal-overlay")!);
    fireEvent.mouseUp(screen.getByRole("dialog"));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["a text typed", (field: HTMLElement) => fireEvent.input(field, { target: { value: "Nadia" } })],
    ["a choice made", (_field: HTMLElement) => fireEvent.input(screen.getByRole("combobox"), { target: { value: "F" } })],
  ])("should stay open on a press on the overlay and on Escape once %s, and still close by its button", (_name, enter) => {
    const onClose = vi.fn();
    render(
      <Modal title="Nouveau patient" onClose={onClose}>
        <input aria-label="Prénom" />
        <select aria-label="Sexe">
          <option value="">Non renseigné</option>
          <option value="F">Femme</option>
        </select>
      </Modal>,
    );
    enter(screen.getByLabelText("Prénom"));
    fireEvent.mouseDown(document.querySelector(".modal-overlay")!);
    fireEvent.keyDown(window, { key: "Escape" });
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "Fermer" }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["nothing typed: closes at once, without asking", false, false, [0, 1]],
    ["a text typed and the answer to stay: stays", true, false, [1, 0]],
    ["a text typed and the answer to leave: closes", true, true, [1, 1]],
  ])("should ask before Escape drops what was typed, %s", async (_name, typed, leave, [asked, closed]) => {
    const onClose = vi.fn();
    const ask = vi.fn(() => Promise.resolve(leave));
    render(
      <DialogLeaveContext.Provider value={ask}>
        <Modal title="Nouveau patient" onClose={onClose}>
          <input aria-label="Prénom" />
        </Modal>
      </DialogLeaveContext.Provider>,
    );
    if (typed) fireEvent.input(screen.getByLabelText("Prénom"), { target: { value: "Nadia" } });
    fireEvent.keyDown(window, { key: "Escape" });
    // A second Escape while the question is open asks nothing more.
    if (typed) fireEvent.keyDown(window, { key: "Escape" });
    await act(async () => {});
    expect([ask.mock.calls.length, onClose.mock.calls.length]).toEqual([asked, closed]);
  });

  it("should close only the top-most of two stacked modals on Escape and restore the body's overflow in turn", () => {
    const first = vi.fn();
    const second = vi.fn();
    document.body.style.overflow = "scroll";
    const { rerender } = render(
      <>
        <Modal title="Un" onClose={first} />
        <Modal title="Deux" onClose={second} />
      </>,
    );
    expect(document.body.style.overflow).toBe("hidden");
    fireEvent.keyDown(window, { key: "Escape" });
    expect([first.mock.calls.length, second.mock.calls.length]).toEqual([0, 1]);
    rerender(<Modal title="Un" onClose={first} />);
    expect(document.body.style.overflow).toBe("hidden");
    fireEvent.keyDown(window, { key: "Escape" });
    expect([first.mock.calls.length, second.mock.calls.length]).toEqual([1, 1]);
    rerender(<></>);
    expect(document.body.style.overflow).toBe("scroll");
    document.body.style.overflow = "";
  });

  it.each([
    [
      "the first field of its body",
      <Modal title="Fiche" onClose={() => {}} footer={<button type="button">Créer</button>}>
        <button type="button">Aide</button>
        <input aria-label="Prénom" />
      </Modal>,
      "Prénom",
    ],
    [
      "a field that asks for focus itself",
      <Modal title="Fiche" onClose={() => {}}>
        <input aria-label="Prénom" />
        <input aria-label="Code" autoFocus />
      </Modal>,
      "Code",
    ],
    [
      "the harmless answer of a confirmation",
      <Modal
        title="Supprimer ?"
        onClose={() => {}}
        footer={
          <>
            <button type="button" data-autofocus>
              Annuler
            </button>
            <button type="button">Supprimer</button>
          </>
        }
      >
        <p>Cette action est définitive.</p>
      </Modal>,
      "Annuler",
    ],
    [
      "the footer's first button when the body has no control",
      <Modal title="Info" onClose={() => {}} footer={<button type="button">Compris</button>}>
        <p>Texte</p>
      </Modal>,
      "Compris",
    ],
  ])("should move focus on opening to %s", (_case, dialog, name) => {
    render(
      <>
        <button type="button">Ouvrir</button>
        {dialog}
      </>,
    );
    const focused = document.activeElement as HTMLElement;
    expect(focused.getAttribute("aria-label") ?? focused.textContent).toBe(name);
  });

  it.each([
    ["Tab on the last control", "Créer", false, "Fermer"],
    ["Shift+Tab on the first control", "Fermer", true, "Créer"],
    ["Tab from the dialog itself", null, false, "Fermer"],
  ])("should keep focus inside: %s", (_case, from, shiftKey, to) => {
    render(
      <Modal title="Fiche" onClose={() => {}} footer={<button type="button">Créer</button>}>
        <input aria-label="Prénom" />
        <button type="button" disabled>
          Plus tard
        </button>
      </Modal>,
    );
    const start = from === null ? screen.getByRole("dialog") : screen.getByRole("button", { name: from });
    start.focus();
    const allowed = fireEvent.keyDown(start, { key: "Tab", shiftKey });
    expect(allowed).toBe(false);
    expect(document.activeElement).toBe(screen.getByRole("button", { name: to }));
  });

  it("should make the page behind inert while open, keep its live region heard, and free it after", () => {
    const { rerender } = render(
      <div id="app">
        <main>
          <button type="button">Derrière</button>
        </main>
        <div role="status" aria-live="polite" />
      </div>,
    );
    const main = document.querySelector("main")!;
    const live = document.querySelector("[aria-live]")!;
    const page = (dialogs: number) => (
      <>
        <div id="app">
          <main>
            <button type="button">Derrière</button>
          </main>
          <div role="status" aria-live="polite" />
        </div>
        {dialogs >= 1 ? <Modal title="Un" onClose={() => {}} /> : null}
        {dialogs >= 2 ? <Modal title="Deux" onClose={() => {}} /> : null}
      </>
    );
    rerender(page(2));
    const [lower, upper] = [...document.querySelectorAll(".modal-overlay")];
    expect([main.hasAttribute("inert"), live.hasAttribute("inert"), lower.hasAttribute("inert"), upper.hasAttribute("inert")]).toEqual([
      true,
      false,
      true,
      false,
    ]);
    rerender(page(1));
    expect([main.hasAttribute("inert"), lower.hasAttribute("inert")]).toEqual([true, false]);
    rerender(page(0));
    expect(main.hasAttribute("inert")).toBe(false);
  });

  it("should give focus back to its opener without scrolling the page", () => {
    function Page({ open }: { open: boolean }) {
      return (
        <>
          <button type="button">Modifier la fiche</button>
          {open ? <Modal title="Modifier la fiche patient" onClose={() => {}} /> : null}
        </>
      );
    }
    const { rerender } = render(<Page open={false} />);
    const opener = screen.getByRole("button", { name: "Modifier la fiche" });
    opener.focus();
    rerender(<Page open />);
    const focus = vi.spyOn(opener, "focus");
    rerender(<Page open={false} />);
    expect(document.activeElement).toBe(opener);
    expect(focus.mock.calls).toEqual([[{ preventScroll: true }]]);
  });

  it("should take a selection made in it away with it, rather than leave it at the end of the page", () => {
    const { rerender } = render(
      <Modal title="Nouveau patient" onClose={() => {}}>
        <p>Renseignez l'identité du patient.</p>
      </Modal>,
    );
    document.getSelection()!.selectAllChildren(screen.getByText("Renseignez l'identité du patient."));
    rerender(<></>);
    expect(document.getSelection()!.rangeCount).toBe(0);
  });

  it("should give focus back to its opener, or to what stands in its place when the opener is gone", async () => {
    function Rows({ rows, open }: { rows: string[]; open: boolean }) {
      return (
        <>
          <ul>
            {rows.map((row) => (
              <li key={row}>
                <button type="button">Supprimer {row}</button>
              </li>
            ))}
          </ul>
          {open ? <Modal title="Supprimer ?" onClose={() => {}} /> : null}
        </>
      );
    }
    const { rerender } = render(<Rows rows={["A", "B", "C"]} open={false} />);
    screen.getByRole("button", { name: "Supprimer B" }).focus();
    rerender(<Rows rows={["A", "B", "C"]} open />);
    expect(document.activeElement?.closest(".modal")).not.toBeNull();
    rerender(<Rows rows={["A", "B", "C"]} open={false} />);
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Supprimer B" }));

    // The row leaves once the list reloads, after the dialog has gone.
    rerender(<Rows rows={["A", "C"]} open={false} />);
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole("button", { name: "Supprimer C" })));

    // Gone while the dialog was open: the neighbour takes focus at once.
    rerender(<Rows rows={["A", "C"]} open />);
    rerender(<Rows rows={["A"]} open />);
    rerender(<Rows rows={["A"]} open={false} />);
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Supprimer A" }));
  });
});
