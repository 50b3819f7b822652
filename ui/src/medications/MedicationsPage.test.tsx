import { afterEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, screen, within } from "@testing-library/react";
import { installBridge, removeBridge } from "../../test/fakeBridge";
import type { Medication } from "../api/types";
import { renderWithApp, settle } from "../../test/renderWithApp";
import { MedicationsPage } from "./MedicationsPage";

afterEach(() => {
  removeBridge();
  vi.useRealTimers();
});

function medication(id: number, overrides: Partial<Medication> = {}): Medication {
  return {
    id,
    code: `30000${id}`,
    name: `MEDICAMENT ${id}`,
    dci: `DCI ${id}`,
    category: "E",
    price: 4.5,
    refPrice: 3.95,
    ap: "O",
    isCustom: false,
    ...overrides,
  };
}

// A tiny catalogue answering the list the way the host filters and pages it,
// with at most `shown` rows of each page: jsdom is slow over long tables.
function catalogue(rows: Medication[], shown = 3) {
  const bridge = installBridge({
    list_medications: ({ query, category, limit, offset }) => {
      const matching = rows.filter(
        (m) => (category === "" || m.category === category) && (query === "" || m.name.includes(String(query))),
      );
      return {
        items: matching.slice(Number(offset), Number(offset) + Math.min(Number(limit), shown)),
        total: matching.length,
      };
    },
    delete_medication: ({ id }) => {
      rows.splice(
        rows.findIndex((m) => m.id === id),
        1,
      );
      return null;
    },
    create_medication: ({ input }) => ({ ...medication(99, { isCustom: true }), ...(input as object) }),
    update_medication: ({ id }) => medication(Number(id), { isCustom: true }),
  });
  return bridge;
}

const iconButton = (label: string) => document.querySelector(`button[aria-label="${label}"]`) as HTMLButtonElement | null;
const categorySelect = () => document.querySelector(".filter-select") as HTMLSelectElement;
const searchInput = () => screen.getByPlaceholderText("Rechercher un médicament, une DCI ou un code…") as HTMLInputElement;

describe("MedicationsPage", () => {
  it("should narrow to one category from page 0 and show the category's total in the banner", async () => {
    const rows = [
      ...Array.from({ length: 40 }, (_, i) => medication(i + 1, { category: "E" })),
      ...Array.from({ length: 2 }, (_, i) => medication(i + 41, { category: "I" })),
    ];
    const bridge = catalogue(rows);
    renderWithApp(<MedicationsPage />);
    expect(screen.getByText("Chargement de la base…")).toBeTruthy();
    await settle();
    expect(document.querySelector(".med-banner strong")?.textContent).toBe("42 références disponibles");
    fireEvent.click(iconButton("Page suivante")!);
    await settle();
    fireEvent.change(categorySelect(), { target: { value: "I" } });
    await settle();
    expect(bridge.callsOf("list_medications")).toEqual([
      { query: "", category: "", limit: 30, offset: 0 },
      { query: "", category: "", limit: 30, offset: 30 },
      { query: "", category: "I", limit: 30, offset: 0 },
    ]);
    expect(document.querySelector(".med-banner strong")?.textContent).toBe("2 références disponibles");
    expect(document.querySelector(".list-footnote")?.textContent).toBe("2 résultats pour votre recherche.");
  });

  it("should show the empty state for a search without match and reset both the search and the category", async () => {
    vi.useFakeTimers();
    const bridge = catalogue([medication(1)]);
    renderWithApp(<MedicationsPage />);
    await settle();
    expect(document.querySelector(".list-footnote")).toBeNull();
    fireEvent.change(categorySelect(), { target: { value: "V" } });
    fireEvent.change(searchInput(), { target: { value: "zzz" } });
    act(() => vi.advanceTimersByTime(250));
    await settle();
    expect(screen.getByText("Aucun médicament trouvé")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Réinitialiser la recherche" }));
    act(() => vi.advanceTimersByTime(250));
    await settle();
    expect([searchInput().value, categorySelect().value]).toEqual(["", ""]);
    expect(bridge.callsOf("list_medications").at(-1)).toEqual({ query: "", category: "", limit: 30, offset: 0 });
    expect(document.querySelectorAll("tbody tr")).toHaveLength(1);
  });

  it("should show official rows read-only, added rows with their tag and actions, and missing values as dashes", async () => {
    catalogue([
      medication(1),
      medication(2, { code: "", dci: "", category: "", ap: "", isCustom: true, price: 12.5, refPrice: 0 }),
      medication(3, { ap: "N", category: "V" }),
    ]);
    renderWithApp(<MedicationsPage />);
    await settle();
    const [official, added, other] = [...document.querySelectorAll("tbody tr")].map((r) => [...r.querySelectorAll("td")]);
    expect(official.map((c) => c.textContent)).toEqual(["MEDICAMENT 1DCI 1", "300001", "E", "Oui", "4,500 DT", "Base officielle"]);
    expect(official[2].firstElementChild?.className).toBe("cat-tag cat-e");
    expect(official[3].firstElementChild?.className).toBe("badge badge-warning");
    expect(official[4].title).toBe("Tarif de référence : 3,950 DT");
    expect(within(official[5]).queryAllByRole("button")).toEqual([]);
    expect(added.map((c) => c.textContent)).toEqual(["MEDICAMENT 2DCI non renseignéeAjout manuel", "—", "—", "—", "12,500 DT", ""]);
    expect(within(added[5]).getAllByRole("button").map((b) => b.getAttribute("aria-label"))).toEqual(["Modifier", "Supprimer"]);
    expect([other[2].textContent, other[3].textContent, other[3].firstElementChild?.className]).toEqual(["V", "Non", "badge badge-neutral"]);
  });

  it("should add a medication with only a name, then reload the list without a page-wide refresh", async () => {
    const bridge = catalogue([medication(1)]);
    const app = renderWithApp(<MedicationsPage />);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Ajouter un médicament" }));
    const dialog = screen.getByRole("dialog");
    const prices = ["Prix public (DT)", "Tarif de référence (DT)"].map((label) => (within(dialog).getByLabelText(label) as HTMLInputElement).value);
    expect(prices).toEqual(["", ""]);
    const checked = [/^Nom commercial/, /^DCI/, "Code PCT", "Prix public (DT)", "Tarif de référence (DT)"].map(
      (label) => within(dialog).getByLabelText(label).getAttribute("spellcheck"),
    );
    expect(checked).toEqual(["false", "false", "false", "false", "false"]);
    fireEvent.click(within(dialog).getByRole("button", { name: "Ajouter" }));
    expect(dialog.querySelector(".form-error")?.textContent).toBe("Le nom du médicament est obligatoire.");
    expect(bridge.callsOf("create_medication")).toEqual([]);
    fireEvent.change(within(dialog).getByLabelText(/^Nom commercial/), { target: { value: "SIROP MAISON " } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Ajouter" }));
    await settle();
    expect(bridge.callsOf("create_medication")).toEqual([
      { input: { code: null, name: "SIROP MAISON ", dci: null, category: null, price: 0, refPrice: 0, ap: null } },
    ]);
    expect(app.toasts).toEqual([["success", "Médicament ajouté à votre base."]]);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(bridge.callsOf("list_medications")).toHaveLength(2);
    expect(app.ctx.refresh).not.toHaveBeenCalled();
  });

  it("should send 0 for an emptied price and keep the dialog open with the host's message on failure", async () => {
    const bridge = catalogue([medication(5, { isCustom: true, price: 7.2 })]);
    bridge.handlers.update_medication = () => {
      throw "Médicament introuvable.";
    };
    const app = renderWithApp(<MedicationsPage />);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Modifier" }));
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByRole("heading", { name: "Modifier le médicament" })).toBeTruthy();
    const price = within(dialog).getByLabelText("Prix public (DT)") as HTMLInputElement;
    expect([price.type, price.inputMode, price.value]).toEqual(["text", "decimal", "7,2"]);
    fireEvent.change(price, { target: { value: "" } });
    expect(price.value).toBe("");
    fireEvent.click(within(dialog).getByRole("button", { name: "Enregistrer" }));
    await settle();
    expect(bridge.callsOf("update_medication")).toEqual([
      { id: 5, input: { code: "300005", name: "MEDICAMENT 5", dci: "DCI 5", category: "E", price: 0, refPrice: 3.95, ap: "O" } },
    ]);
    expect(dialog.querySelector(".form-error")?.textContent).toBe("Médicament introuvable.");
    expect(screen.getByRole("dialog")).toBe(dialog);
    expect(app.toasts).toEqual([]);
  });

  it("should keep the price fields as typed and read them only when saving", async () => {
    const bridge = catalogue([medication(5, { isCustom: true, price: 7.2 })]);
    bridge.handlers.update_medication = () => medication(5);
    renderWithApp(<MedicationsPage />);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Modifier" }));
    const dialog = screen.getByRole("dialog");
    const price = within(dialog).getByLabelText("Prix public (DT)") as HTMLInputElement;
    const refPrice = within(dialog).getByLabelText("Tarif de référence (DT)") as HTMLInputElement;
    fireEvent.change(price, { target: { value: "" } });
    expect(price.value).toBe("");
    fireEvent.change(price, { target: { value: "5" } });
    expect(price.value).toBe("5");
    fireEvent.change(refPrice, { target: { value: "" } });
    expect(refPrice.value).toBe("");
    fireEvent.change(refPrice, { target: { value: "12," } });
    expect(refPrice.value).toBe("12,");
    fireEvent.change(refPrice, { target: { value: "12,125" } });
    // What would be read as 0 is not taken: the field keeps the last number and says why.
    fireEvent.change(refPrice, { target: { value: "12,125 DT" } });
    expect(refPrice.value).toBe("12,125");
    expect([refPrice.getAttribute("aria-invalid"), dialog.querySelector(".field-refusal")?.textContent]).toEqual([
      "true",
      "Saisissez un montant en chiffres, par exemple 1 234,5.",
    ]);
    fireEvent.change(price, { target: { value: "5.5.1" } });
    expect(price.value).toBe("5");
    expect(dialog.querySelectorAll(".field-refusal")).toHaveLength(1);
    fireEvent.change(price, { target: { value: "1 234,5" } });
    expect([price.value, dialog.querySelector(".field-refusal")]).toEqual(["1 234,5", null]);
    fireEvent.click(within(dialog).getByRole("button", { name: "Enregistrer" }));
    await settle();
    expect(bridge.callsOf("update_medication").map((call) => call.input)).toEqual([
      expect.objectContaining({ price: 1234.5, refPrice: 12.125 }),
    ]);
  });

  it("should leave the page index on the last page emptied by a deletion", async () => {
    const rows = Array.from({ length: 31 }, (_, i) => medication(i + 1, { isCustom: true }));
    const bridge = catalogue(rows);
    const app = renderWithApp(<MedicationsPage />);
    await settle();
    fireEvent.click(iconButton("Page suivante")!);
    await settle();
    fireEvent.click(iconButton("Supprimer")!);
    await settle();
    expect(app.ctx.confirm).toHaveBeenCalledWith({
      title: "Supprimer MEDICAMENT 31 ?",
      description: "Ce médicament ajouté manuellement sera retiré de votre base locale.",
      confirmLabel: "Supprimer",
      danger: true,
    });
    expect(app.toasts).toEqual([["success", "Médicament supprimé."]]);
    expect(app.ctx.refresh).toHaveBeenCalledTimes(1);
    expect(bridge.callsOf("list_medications").map((a) => a.offset)).toEqual([0, 30, 30]);
    expect(screen.getByText("Aucun médicament trouvé")).toBeTruthy();
    // The reset is the way back to the rows.
    fireEvent.click(screen.getByRole("button", { name: "Réinitialiser la recherche" }));
    await settle();
    expect(bridge.callsOf("list_medications").map((a) => a.offset)).toEqual([0, 30, 30, 0]);
  });

  it("should show a refused deletion as an error toast and keep the row, and the load failure above the table", async () => {
    const bridge = catalogue([medication(1, { isCustom: true })]);
    bridge.handlers.delete_medication = () => {
      throw "Seuls les médicaments ajoutés manuellement peuvent être supprimés.";
    };
    const app = renderWithApp(<MedicationsPage />);
    await settle();
    fireEvent.click(iconButton("Supprimer")!);
    await settle();
    expect(app.toasts).toEqual([["error", "Seuls les médicaments ajoutés manuellement peuvent être supprimés."]]);
    expect(document.querySelectorAll("tbody tr")).toHaveLength(1);
    expect(iconButton("Supprimer")!.disabled).toBe(false);
    bridge.handlers.list_medications = () => {
      throw "database is locked";
    };
    app.bumpRefresh();
    await settle();
    expect(document.querySelector(".alert-danger")?.textContent).toBe("Impossible de charger les médicamentsdatabase is lockedRéessayer");
  });
});

// What a screen reader lands on carries a name: the search field (a
// placeholder is no name) and the category filter. A catalogue row opens
// no record.
describe("MedicationsPage, names", () => {
  const handlers = {
    list_medications: () => ({
      items: [{ id: 1, code: "", name: "Doliprane", dci: "", category: "E", price: 1.5, refPrice: 0, ap: "", isCustom: false }],
      total: 1,
    }),
  };

  it("Médicaments: the search field is named", async () => {
    installBridge(handlers);
    renderWithApp(<MedicationsPage />);
    await settle();
    expect(screen.getByRole("textbox", { name: "Rechercher un médicament" })).toBeTruthy();
  });

  it("Médicaments: the category filter is named", async () => {
    installBridge(handlers);
    renderWithApp(<MedicationsPage />);
    await settle();
    expect(screen.getByRole("combobox", { name: "Catégorie" })).toBeTruthy();
  });
});
