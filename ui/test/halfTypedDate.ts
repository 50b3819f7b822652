// A date field left half typed: the day and the month, no year yet.
import { fireEvent } from "@testing-library/react";

export function halfTypeDate(input: HTMLInputElement): void {
  fireEvent.change(input, { target: { value: "12/04" } });
}
