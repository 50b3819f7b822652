import { describe, expect, it, vi } from "vitest";
import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { installStyleSheets } from "../../test/styleSheet";
import { Alert, Avatar, Button, Field, Input, Modal, Pagination, PrescriptionStatusBadge, SearchField } from "./index";

describe("Button", () => {
  it("should be disabled while loading and show the spinner in place of its icon, keeping its text", () => {
    const { container } = render(
      <Button loading icon={<svg data-testid="own-icon" />} type="button">
        Enregistrer
      </Button>,
    );
    const button = screen.getByRole("button", { name: "Enregistrer" }) as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    expect(button.className).toBe("btn btn-primary btn-md");
    expect(screen.queryByTestId("own-icon")).toBeNull();
    expect(container.querySelector("svg.spin")).not.toBeNull();
  });
});

describe("Alert", () => {
  it("should set its title on a line of its own and keep a strong word of the message in its sentence", () => {
    const removeSheets = installStyleSheets("kit.css");
    try {
      render(
        <Alert tone="warning" title="Trop de tentatives">
          Réessayez dans <strong>0:56</strong>.
        </Alert>,
      );
      const [title, countdown] = [...document.querySelectorAll(".alert-content strong")];
      expect([getComputedStyle(title).display, getComputedStyle(countdown).display]).toEqual(["block", "inline"]);
    } finally {
      removeSheets();
    }
  });
});

describe("Pagination", () => {
  it.each([
    [0, 50, 0],
    [0, 50, 50],
  ])("should render nothing for page %i, size %i, total %i", (page, pageSize, total) => {
    const { container } = render(<Pagination page={page} pageSize={pageSize} total={total} onChange={() => {}} />);
    expect(container.innerHTML).toBe("");
  });

  it("should show the last page's range and disable only the next button", () => {
    const onChange = vi.fn();
    const { container } = render(<Pagination page={2} pageSize={50} total={123} onChange={onChange} />);
    expect(container.querySelector(".pagination-info")?.textContent).toBe("101–123 sur 123");
    expect(container.querySelector(".pagination-page")?.textContent).toBe("3 / 3");
    const previous = screen.getByRole("button", { name: "Page précédente" }) as HTMLButtonElement;
    const next = screen.getByRole("button", { name: "Page suivante" }) as HTMLButtonElement;
    expect([previous.disabled, next.disabled]).toEqual([false, true]);
    fireEvent.click(previous);
    expect(onChange).toHaveBeenCalledWith(1);
  });

  it("should group large numbers as fr-FR does", () => {
    const { container } = render(<Pagination page={0} pageSize={20} total={12345} onChange={() => {}} />);
    expect(container.querySelector(".pagination-info")?.textContent).toBe("1–20 sur 12\u202f345");
  });
});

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

  it("should call onClose of both stacked modals on Escape and restore the body's overflow in turn", () => {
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
    expect([first.mock.calls.length, second.mock.calls.length]).toEqual([1, 1]);
    rerender(<Modal title="Un" onClose={first} />);
    expect(document.body.style.overflow).toBe("hidden");
    rerender(<></>);
    expect(document.body.style.overflow).toBe("scroll");
    document.body.style.overflow = "";
  });
});

describe("small parts", () => {
  it.each([
    [7, "avatar avatar-md avatar-tone-1"],
    [0, "avatar avatar-md avatar-tone-0"],
    [12, "avatar avatar-md avatar-tone-0"],
  ])("Avatar with tone %i has the classes %j", (tone, classes) => {
    const { container } = render(<Avatar initials="AB" tone={tone} />);
    expect(container.firstElementChild?.className).toBe(classes);
  });

  it.each([
    ["final", "Finalisée"],
    ["draft", "Brouillon"],
    ["", "Brouillon"],
    ["archived", "Brouillon"],
  ])("PrescriptionStatusBadge of %j reads %j", (status, text) => {
    const { container } = render(<PrescriptionStatusBadge status={status} />);
    expect(container.textContent).toBe(text);
  });

  it("should mark a required Field and render no hint element without a hint", () => {
    const { container } = render(
      <Field label="Nom" required>
        <Input />
      </Field>,
    );
    expect(container.querySelector(".required")?.textContent).toBe("*");
    expect(container.querySelector(".field-hint")).toBeNull();
  });

  it("should show the search clear button only while there is text, and clear through onChange", () => {
    function Harness() {
      const [value, setValue] = useState("");
      return <SearchField value={value} onChange={setValue} placeholder="Rechercher" />;
    }
    render(<Harness />);
    expect(screen.queryByRole("button", { name: "Effacer la recherche" })).toBeNull();
    fireEvent.change(screen.getByPlaceholderText("Rechercher"), { target: { value: "ben" } });
    fireEvent.click(screen.getByRole("button", { name: "Effacer la recherche" }));
    expect((screen.getByPlaceholderText("Rechercher") as HTMLInputElement).value).toBe("");
    expect(screen.queryByRole("button", { name: "Effacer la recherche" })).toBeNull();
  });
});
