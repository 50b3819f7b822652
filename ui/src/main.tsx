// Page entry: renders the application root into #root.
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "@fontsource-variable/inter";
import "./styles.css";
import { App } from "./app/App";

const rootElement = document.getElementById("root");
if (!rootElement) throw new Error("Élément #root introuvable");
createRoot(rootElement).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
