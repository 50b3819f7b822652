import { describe, expect, it } from "vitest";
import { render } from "@testing-library/react";
import { installStyleSheets } from "../../test/styleSheet";
import { Alert } from "./Alert";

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
