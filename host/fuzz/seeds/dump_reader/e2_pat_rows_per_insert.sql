--
-- PostgreSQL database dump
--

\restrict mA4J1Oiy3YfW8NyqeIBDxWwMie7huVx0OoRJ3Cp5sKeRKeR0rIHYeNfb33shHkM

-- Dumped from database version 15.18 (Debian 15.18-0+deb12u1)
-- Dumped by pg_dump version 15.18 (Debian 15.18-0+deb12u1)

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

SET default_tablespace = '';

SET default_table_access_method = heap;

--
-- Name: e2_pat; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public.e2_pat (
    pat_id integer NOT NULL,
    pat_chartno character varying(20),
    pat_lastname character varying(80),
    pat_firstname character varying(80),
    pat_gender character varying(10),
    pat_birthdate date,
    pat_email character varying(120),
    pat_socialid character varying(40),
    pat_registered_datetime timestamp without time zone,
    pat_phone character varying(30),
    pat_zipcode character varying(10),
    pat_address text,
    pat_mobile character varying(30),
    pat_last_access timestamp without time zone,
    pat_balance numeric(10,3),
    pat_active boolean
);


ALTER TABLE public.e2_pat OWNER TO postgres;

--
-- Name: e2_pathology; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public.e2_pathology (
    path_id integer NOT NULL,
    path_label text
);


ALTER TABLE public.e2_pathology OWNER TO postgres;

--
-- Name: e2_visit; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public.e2_visit (
    vis_id integer NOT NULL,
    pat_id integer,
    vis_note text
);


ALTER TABLE public.e2_visit OWNER TO postgres;

--
-- Data for Name: e2_pat; Type: TABLE DATA; Schema: public; Owner: postgres
--

INSERT INTO public.e2_pat (pat_id, pat_chartno, pat_lastname, pat_firstname, pat_gender, pat_birthdate, pat_email, pat_socialid, pat_registered_datetime, pat_phone, pat_zipcode, pat_address, pat_mobile, pat_last_access, pat_balance, pat_active) VALUES
	(1, '0042', 'O''Brien', 'Séverine', 'Femme', '1975-04-02', 'severine@example.tn', '1 234 567 89', '2015-03-12 08:00:00', '71 222 333', '1002', '12 rue de Marseille
Apt 3', '98 111 222', '2023-11-05 17:45:10', 12.500, true),
	(2, '0043', 'بن علي', 'محمد', 'H', NULL, NULL, '45 ans', '2016-07-01 09:30:00.5', NULL, NULL, NULL, '55 444 333', NULL, NULL, false),
	(3, NULL, 'C:\dossiers\x', '   ', 'x', '2001-12-31', 'NULL', NULL, NULL, '20 000 000', '2080', NULL, '20 000 000', NULL, 0.000, NULL);
INSERT INTO public.e2_pat (pat_id, pat_chartno, pat_lastname, pat_firstname, pat_gender, pat_birthdate, pat_email, pat_socialid, pat_registered_datetime, pat_phone, pat_zipcode, pat_address, pat_mobile, pat_last_access, pat_balance, pat_active) VALUES
	(4, '0044', 'Zeineb', 'Ben Youssef', 'féminin', '1990-01-15', NULL, NULL, '2019-02-28 23:59:59', NULL, NULL, 'Cité El Khadra', NULL, '2024-01-01 00:00:00', NULL, true);


--
-- Data for Name: e2_pathology; Type: TABLE DATA; Schema: public; Owner: postgres
--

INSERT INTO public.e2_pathology (path_id, path_label) VALUES
	(1, 'Diabète'),
	(2, 'Hypertension; suivi');


--
-- Data for Name: e2_visit; Type: TABLE DATA; Schema: public; Owner: postgres
--

INSERT INTO public.e2_visit (vis_id, pat_id, vis_note) VALUES
	(1, 1, 'Contrôle; tension 12/8'),
	(2, 2, 'Suivi');


--
-- Name: e2_pat e2_pat_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.e2_pat
    ADD CONSTRAINT e2_pat_pkey PRIMARY KEY (pat_id);


--
-- Name: e2_pathology e2_pathology_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.e2_pathology
    ADD CONSTRAINT e2_pathology_pkey PRIMARY KEY (path_id);


--
-- Name: e2_visit e2_visit_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.e2_visit
    ADD CONSTRAINT e2_visit_pkey PRIMARY KEY (vis_id);


--
-- Name: e2_visit e2_visit_pat_id_fkey; Type: FK CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.e2_visit
    ADD CONSTRAINT e2_visit_pat_id_fkey FOREIGN KEY (pat_id) REFERENCES public.e2_pat(pat_id);


--
-- PostgreSQL database dump complete
--

\unrestrict mA4J1Oiy3YfW8NyqeIBDxWwMie7huVx0OoRJ3Cp5sKeRKeR0rIHYeNfb33shHkM

