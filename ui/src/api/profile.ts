// The profile the page holds until the host's profile arrives.
import type { Profile } from "./types";

export const DEFAULT_FOOTER = "Ordonnance valable pour la durée indiquée. Ne pas dépasser les doses prescrites.";

export const DEFAULT_PROFILE: Profile = Object.freeze({
  doctorName: "",
  specialty: "",
  clinic: "",
  address: "",
  phone: "",
  email: "",
  license: "",
  logo: null,
  footer: DEFAULT_FOOTER,
  paperSize: "A4",
  accentColor: "#0f766e",
  showPrices: false,
  defaultInstructions: "",
});
