// A date field as the web view leaves it after digits typed without
// separators: its value is empty and its validity says the input is bad.
// jsdom never reaches that state by itself.
import { fireEvent } from "@testing-library/react";

export function halfTypeDate(input: HTMLInputElement): void {
  Object.defineProperty(input, "validity", { configurable: true, value: { badInput: true, valid: false } });
  fireEvent.change(input, { target: { value: "" } });
}
